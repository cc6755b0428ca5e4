/*
 * Opens a new track through the application itself and clicks tabs at the middle of their drawn
 * rectangles.
 */
#include "support/TrackEditorDriver.h"

bool TrackEditorDriver::openNewTrack() {
    start();
    app->createProject(NewProject::raceTrack);
    frames(1, kFlightSeconds);
    return app->currentScreen == &editor();
}

void TrackEditorDriver::pressTab(int tab) {
    const ViewportRect r = editor().tabBar.itemRect(tab);
    click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}
