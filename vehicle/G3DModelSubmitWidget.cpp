/*
 * Supplies the look and the project-picture writer with which the shared competition page saves a
 * vehicle.
 */
#include "vehicle/G3DModelSubmitWidget.h"

#include "vehicle/G3DModelProject.h"

namespace {

// The page hands over the base type, so the cast holds only for a G3DModelProject, which
// setProject's parameter ensures.
bool writeProjectPicture(GProject& model, const std::filesystem::path& path) {
    return static_cast<G3DModelProject&>(model).writeStream(
        path, G3DModelProject::StreamForm::projectPicture);
}

} // namespace

CompetitionLook modelEntryLook(const char* saveTitle) {
    return {"toEnterVehicle", "saveVehicle", kOpaqueWhite, saveTitle, &writeProjectPicture};
}

G3DModelSubmitWidget::G3DModelSubmitWidget(ScreenHost& host_)
    : GCompetitionWidget(host_, modelEntryLook("Save vehicle file")) {}

void G3DModelSubmitWidget::setProject(G3DModelProject* model) {
    GCompetitionWidget::setProject(model);
}
