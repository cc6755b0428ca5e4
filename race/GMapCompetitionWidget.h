#pragma once
// The race track's competition page: the track turns under its preview camera on a dark page,
// and "save" writes the track's packed picture, which carries the track with its vehicles.
// Everything else is the shared competition page (projects/GCompetitionWidget.h).

#include "projects/GCompetitionWidget.h"

class GMapProject;

class GMapCompetitionWidget : public GCompetitionWidget {
public:
    explicit GMapCompetitionWidget(ScreenHost& host);

    void setProject(GMapProject* track);
};
