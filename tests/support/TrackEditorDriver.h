#pragma once
// The application in-process with a new track open in its editor, and the editor's tabs and
// pages within reach: for the tests of the track editor and its pages.

#include "support/AppDriver.h"
#include "track/GMapEditorWidget.h"
#include "track/GMapProject.h"

class TrackEditorDriver : public AppDriver {
public:
    // A camera flight lasts 0.6 seconds: one frame of that length ends it.
    static constexpr float kFlightSeconds = 0.6f;

    // A new track, flown into its editor in one long frame (the home screen's tests follow the
    // flight frame by frame). False when the editor did not come.
    bool openNewTrack();
    GMapEditorWidget& editor() { return app->trackEditor; }
    GMapProject& track() { return *editor().project; }
    // A click on the middle of a tab.
    void pressTab(int tab);
    void finishFlight() { frames(1, kFlightSeconds); }
};
