#pragma once
// The race-track editor: the screen the application shows when a track is opened. It owns the
// track pages and shows one at a time in its page area, with a bar of tab icons at the bottom
// right to switch between them; it hands the track to every page, passes pointer events to the
// page on show, and animates the switch into and out of the race.
//
// Tabs, left to right: the picture page, heights, buildings, road, route, vehicles, the race and
// the competition, where the track is saved as one picture to enter it.
//
// Built once with the application; the pages keep their own state for the whole run and only
// the track changes. As the tracks' ProjectEditor it tells the home screen where a track flies
// to and with which camera.
//
// Rules:
//   - Choosing the tab on show changes nothing, except the race tab, which starts the race
//     again from the start.
//   - The competition page turns the track under its preview camera; the other track pages
//     show the editor's fly camera.
//   - The race and vehicle pages show the race camera: entering one flies the camera into it,
//     from the page on show. Such a page stays on show while its camera flies out to another
//     page, and takes the pointer events meanwhile; a tab pressed while the camera flies in or
//     out is chosen when it lands.
//   - The track editor gathers pages from race/ as well as track/: it is the one file of track/
//     that includes race/ (the race page includes the track, not the editor).

#include "projects/ProjectEditor.h"
#include "race/GBuildingPlacementWidget.h"
#include "race/GMapCompetitionWidget.h"
#include "race/GMapCraftWidget.h"
#include "race/GMapPlayWidget.h"
#include "track/GHeightEditorWidget.h"
#include "track/GMapImageWidget.h"
#include "track/GRoadEditorWidget.h"
#include "track/GRouteEditorWidget.h"
#include "track/TrackCamera.h"
#include "ui/GTabbedScreenWidget.h"
#include "ui/QuadBatch.h"

#include <array>

class GMapProject;
class ScreenHost;

class GMapEditorWidget : public GTabbedScreenWidget, public ProjectEditor {
public:
    // The tabs, in the bar's order.
    enum Tab {
        pictureTab,
        heightTab,
        buildingTab,
        roadTab,
        routeTab,
        vehicleTab,
        raceTab,
        competitionTab,
        tabCount
    };

    explicit GMapEditorWidget(ScreenHost& host);

    // Hands the track to every page; the page on show stays. On the race page a new race
    // begins.
    void setProject(GMapProject* track);
    // A new track: the first tab chosen and the picture page on show, laid out over the
    // application's screen area.
    void startNewProject(GMapProject* track);

    // Switches to a tab.
    void chooseTab(int tab);
    // The race has flown out: `tab` is shown.
    void finishLeavingRace(int tab);
    // Where the page on show draws the track, and with which camera (the race camera on the
    // race page, the editor's fly camera elsewhere).
    ViewportRect trackViewRect() const;
    TrackViewMode trackViewMode() const;

    // ProjectEditor
    bool edits(ProjectKind kind) const override { return kind == ProjectKind::RaceTrack; }
    GWidget& screen() override { return *this; }
    void prepareFlight(GProject& project, TransitionKind kind) override;
    void startFlight(GProject& project, const ViewportRect& tile, TransitionKind kind) override;
    void endFlight(GProject& project, TransitionKind kind) override;
    void open(GProject& project) override;
    void leave() override {}

    ScreenHost* host;
    GMapProject* project = nullptr; // the track being edited
    GMapImageWidget picturePage;
    GHeightEditorWidget heightPage;
    GRoadEditorWidget roadPage;
    GRouteEditorWidget routePage;
    GBuildingPlacementWidget buildingPage;
    GMapPlayWidget racePage;
    GMapCraftWidget vehiclePage;
    GMapCompetitionWidget competitionPage;
    std::array<GWidget*, tabCount> pages{}; // per tab
    // The pages that show the track in a view of their own with the editor's camera.
    std::array<GTrackPageWidget*, 5> trackPages{};
    // The pages that show it through the race camera.
    std::array<GRaceViewWidget*, 2> raceViewPages{};
    int pendingTab = -1; // pressed during a flight, chosen when it ends

protected:
    void tabPressed(int x, int y) override;
    void drawPage(float elapsed) override;

private:
    // The bar marks `tab` as chosen.
    void markTab(int tab);
    // Where `page` shows the track once laid out.
    ViewportRect viewRectOf(const GWidget& page) const;
    // `page` as a page of the race camera, or null.
    GRaceViewWidget* raceViewOf(const GWidget* page) const;
    // The camera flies into or out of the race or vehicle page.
    bool raceFlightActive() const;
};
