#pragma once
// The sculpture's competition page, under the editor's "print3D" tab: the vehicle's page
// (vehicle/G3DModelSubmitWidget.h) showing the sculpture, whose "save" writes the sculpture's
// project picture: its drawing and its vehicle body. The relief is not part of that picture.

#include "projects/GCompetitionWidget.h"

class GSculptProject;

class GSculpt3DPrintWidget : public GCompetitionWidget {
public:
    explicit GSculpt3DPrintWidget(ScreenHost& host);

    void setProject(GSculptProject* sculpture);
};
