/*
 * Hands one track to eight pages, keeps one of them current, and switches between them through
 * chooseTab. Entering a race-camera page makes it current at once and then flies; leaving one
 * keeps it current until finishLeavingRace swaps in the target. A tab pressed during such a flight
 * waits in pendingTab, which drawPage passes back to chooseTab after the landing. For the flight
 * between a tile and the editor, prepareFlight has to lay the pages out before startFlight reads
 * the view rectangle, and endFlight settles the camera mode.
 */
#include "track/GMapEditorWidget.h"

#include "projects/ScreenHost.h"
#include "race/RaceRules.h"
#include "track/GMapProject.h"
#include "ui/ImageAtlas.h"
#include "ui/Rectangles.h"

#include <algorithm>

namespace {

constexpr const char* kTabAtlas = "Marrowby2_RGBA";
// Entry n is the icon of Tab n, because tabPressed passes the index of the bar item straight to
// chooseTab. Entry 6, "eyeIcon", is thus raceTab; a change to the enum's order needs the same
// change here.
constexpr const char* kTabIcons[GMapEditorWidget::tabCount] = {
    "mapIcon", "landHeightIcon", "networkIcon", "maskIcon",
    "route",   "addCraftIcon",   "eyeIcon",     "competitionIcon"};
// How long a track takes to fly between its tile and the editor, seconds.
constexpr float kFlightSeconds = 0.6f;

} // namespace

GMapEditorWidget::GMapEditorWidget(ScreenHost& host_)
    : GTabbedScreenWidget(BarShape{}), host(&host_), picturePage(host_), heightPage(host_),
      roadPage(host_), routePage(host_), buildingPage(host_), racePage(host_, *this),
      vehiclePage(host_, *this), competitionPage(host_) {
    for (const char* name : kTabIcons) {
        tabBar.addItem(findIcon(kTabAtlas, name));
    }
    tabBar.markSelectedInOrange = true;
    pages[pictureTab] = &picturePage;
    pages[heightTab] = &heightPage;
    pages[roadTab] = &roadPage;
    pages[routeTab] = &routePage;
    pages[buildingTab] = &buildingPage;
    pages[raceTab] = &racePage;
    pages[vehicleTab] = &vehiclePage;
    pages[competitionTab] = &competitionPage;
    // The competition page is in neither group, so setProject, viewRectOf and trackViewMode each
    // deal with it by name.
    trackPages = {&picturePage, &heightPage, &roadPage, &routePage, &buildingPage};
    raceViewPages = {&racePage, &vehiclePage};
    currentPage = &picturePage;
    markTab(pictureTab);
}

void GMapEditorWidget::markTab(int tab) {
    tabBar.select(tab);
}

void GMapEditorWidget::setProject(GMapProject* track) {
    // A camera still flying between pages belongs to the previous track.
    for (GRaceViewWidget* page : raceViewPages) {
        page->settleTabTransition();
    }
    // Without this, a tab pressed during the previous track's flight would be chosen for the new
    // track at the next drawPage.
    pendingTab = -1;
    project = track;
    for (GTrackPageWidget* page : trackPages) {
        page->setProject(track);
    }
    for (GRaceViewWidget* page : raceViewPages) {
        page->lookUpVehicles(track);
    }
    competitionPage.setProject(track);
    // Comes last, so that the race starts with the vehicles just looked up for the new track.
    if (currentPage == &racePage) {
        racePage.startRace();
    }
}

void GMapEditorWidget::startNewProject(GMapProject* track) {
    setProject(track);
    tabBar.clearMarks();
    markTab(pictureTab);
    currentPage = &picturePage;
    const ViewportRect& screen = host->screenArea();
    layout(screen.left, screen.top, screen.right, screen.bottom);
}

// The page is remembered before it draws, because its draw can end in finishLeavingRace, which
// changes currentPage.
void GMapEditorWidget::drawPage(float elapsed) {
    GWidget* shown = currentPage;
    shown->draw(elapsed);
    // Leaving the race ends inside the race page's draw: the page it hands over to draws this
    // frame too, so that no frame goes without it.
    if (currentPage != shown) {
        // Zero elapsed time, since the first page has already used up this frame's.
        currentPage->draw(0.0f);
    }
    if (pendingTab >= 0 && !raceFlightActive()) {
        const int tab = pendingTab;
        // Cleared before the call, so that the tab is chosen once and not again on the next frame.
        pendingTab = -1;
        chooseTab(tab);
    }
}

void GMapEditorWidget::tabPressed(int x, int y) {
    const int n = static_cast<int>(tabBar.items.size());
    for (int tab = 0; tab < n; ++tab) {
        if (rectContains(tabBar.itemRect(tab), static_cast<float>(x), static_cast<float>(y))) {
            chooseTab(tab);
            return;
        }
    }
}

// The branches depend on their order: restart the race, enter a race-camera page, leave one, or
// plainly switch. Going from race to vehicles counts as entering, so the race page's leave is not
// called. Pressing the vehicle tab on the vehicle page matches none of them and returns with
// nothing changed.
void GMapEditorWidget::chooseTab(int tab) {
    if (tab < 0 || tab >= tabCount || project == nullptr) {
        return;
    }
    GWidget* target = pages[static_cast<std::size_t>(tab)];
    // The camera is flying into or out of the race: the tab is chosen when it lands.
    if (raceFlightActive()) {
        pendingTab = tab;
        return;
    }
    GRaceViewWidget* const entered = raceViewOf(target);
    GRaceViewWidget* const shown = raceViewOf(currentPage);
    if (target == &racePage && currentPage == &racePage) {
        racePage.startRace();
    } else if (entered != nullptr && target != currentPage) {
        // The view and mode to fly from describe the page on show, so both are read before
        // currentPage changes.
        const ViewportRect from = trackViewRect();
        const TrackViewMode fromMode = trackViewMode();
        entered->lookUpVehicles(project);
        currentPage = entered;
        layout(left, top, right, bottom);
        entered->enter(from, fromMode);
    } else if (shown != nullptr && entered == nullptr) {
        // The race camera stays on show until it is back in the page's view.
        layoutPage(*target);
        // currentPage is left alone here. The target was laid out first because its view rectangle
        // is where the flight ends. From race to road, tab 3 is marked below at once, while the
        // road page becomes current in finishLeavingRace(3).
        shown->leave(tab, viewRectOf(*target));
    } else if (target != currentPage) {
        currentPage = target;
        project->viewMode = trackViewMode();
    } else {
        return;
    }
    markTab(tab);
    layout(left, top, right, bottom);
}

// A tab outside 0 to tabCount - 1 falls back to the picture page. The bar is not marked here, as
// chooseTab did that when the flight began. The camera mode is set after currentPage, from which
// trackViewMode derives it.
void GMapEditorWidget::finishLeavingRace(int tab) {
    GWidget* target = tab >= 0 && tab < tabCount ? pages[static_cast<std::size_t>(tab)] : nullptr;
    currentPage = target != nullptr ? target : &picturePage;
    if (project != nullptr) {
        project->viewMode = trackViewMode();
    }
    layout(left, top, right, bottom);
}

GRaceViewWidget* GMapEditorWidget::raceViewOf(const GWidget* page) const {
    for (GRaceViewWidget* racePageOrVehiclePage : raceViewPages) {
        if (page == racePageOrVehiclePage) {
            return racePageOrVehiclePage;
        }
    }
    return nullptr;
}

bool GMapEditorWidget::raceFlightActive() const {
    return std::any_of(raceViewPages.begin(), raceViewPages.end(),
                       [](const GRaceViewWidget* page) { return page->tabTransitionActive; });
}

// The rectangles come from the page's latest layout, so a page that is not on show must be laid
// out before its view is asked for.
ViewportRect GMapEditorWidget::viewRectOf(const GWidget& page) const {
    if (const GRaceViewWidget* racing = raceViewOf(&page)) {
        return racing->viewA;
    }
    for (const GTrackPageWidget* trackPage : trackPages) {
        if (&page == trackPage) {
            return trackPage->trackViewRect();
        }
    }
    if (&page == &competitionPage) {
        return competitionPage.previewRect;
    }
    return pageRect;
}

ViewportRect GMapEditorWidget::trackViewRect() const {
    return viewRectOf(*currentPage);
}

TrackViewMode GMapEditorWidget::trackViewMode() const {
    if (raceViewOf(currentPage) != nullptr) {
        return TrackViewMode::race;
    }
    return currentPage == &competitionPage ? TrackViewMode::preview : TrackViewMode::fly;
}

// The cast relies on the caller passing just the kind of project that edits() accepts. Setting the
// track comes before the camera mode, because startNewProject may change the current page and
// trackViewMode depends on it.
void GMapEditorWidget::prepareFlight(GProject& flying, TransitionKind kind) {
    auto& track = static_cast<GMapProject&>(flying);
    if (kind == TransitionKind::create) {
        startNewProject(&track);
    } else {
        setProject(&track);
    }
    resetVehicles(track);
    // A new track waits in its preview camera; an opened one takes the camera of the page the
    // editor will show (the race camera on the race page).
    track.viewMode = kind == TransitionKind::create ? TrackViewMode::preview : trackViewMode();
    track.camera.updateCamera(0.0f);
    // An opened track gets its layout here, which gives startFlight a current trackViewRect to fly
    // to.
    const ViewportRect& screen = host->screenArea();
    layout(screen.left, screen.top, screen.right, screen.bottom);
}

// Closing runs from the page's view to the tile and ends in the preview camera; the other kinds
// run the same path backwards.
void GMapEditorWidget::startFlight(GProject& flying, const ViewportRect& tile,
                                   TransitionKind kind) {
    auto& track = static_cast<GMapProject&>(flying);
    if (kind == TransitionKind::close) {
        track.camera.startTransition(trackViewRect(), tile, kFlightSeconds, trackViewMode(),
                                     TrackViewMode::preview);
    } else {
        track.camera.startTransition(tile, trackViewRect(), kFlightSeconds, TrackViewMode::preview,
                                     trackViewMode());
    }
}

// Sets the same mode that startFlight named as the end of its transition, so the camera goes on in
// the mode it landed in.
void GMapEditorWidget::endFlight(GProject& flying, TransitionKind kind) {
    auto& track = static_cast<GMapProject&>(flying);
    track.viewMode = kind == TransitionKind::close ? TrackViewMode::preview : trackViewMode();
}

// Where prepareFlight has already handed the track over, this repeats it, and a race on show
// starts again from the beginning.
void GMapEditorWidget::open(GProject& opened) {
    auto& track = static_cast<GMapProject&>(opened);
    setProject(&track);
    track.ensurePictureLoaded();
    track.ensureBuildingModelsLoaded();
}
