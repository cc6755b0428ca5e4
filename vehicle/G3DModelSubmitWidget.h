#pragma once
// The vehicle's competition page: the model turns on its turntable on a white page, and "save"
// writes the vehicle's project picture, which carries its model and drawing. Everything else
// is the shared competition page (projects/GCompetitionWidget.h).

#include "projects/GCompetitionWidget.h"

class G3DModelProject;

// What a vehicle's entry looks like; the sculpture's page shares it under its own title.
CompetitionLook modelEntryLook(const char* saveTitle);

class G3DModelSubmitWidget : public GCompetitionWidget {
public:
    explicit G3DModelSubmitWidget(ScreenHost& host);

    void setProject(G3DModelProject* model);
};
