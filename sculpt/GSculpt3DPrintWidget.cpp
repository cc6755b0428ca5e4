/*
 * Gives the shared competition page its save-entry look and narrows the project it takes to a
 * sculpture.
 */
#include "sculpt/GSculpt3DPrintWidget.h"

#include "sculpt/GSculptProject.h"
#include "vehicle/G3DModelSubmitWidget.h"

GSculpt3DPrintWidget::GSculpt3DPrintWidget(ScreenHost& host_)
    : GCompetitionWidget(host_, modelEntryLook("Save sculpture file")) {}

void GSculpt3DPrintWidget::setProject(GSculptProject* sculpture) {
    GCompetitionWidget::setProject(sculpture);
}
