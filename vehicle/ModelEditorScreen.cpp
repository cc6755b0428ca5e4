/*
 * Keeps the page on show, the tab bar and the model's camera in step while the model flies.
 * Choosing a tab asks the editor for a plan; with one, `flight` is filled and the model's view
 * starts a transition, which drawPage advances frame by frame until finishPageFlight lands it.
 * Flights to and from a tile have no such state here: prepareFlight has to come before
 * startFlight, which reads the page's rectangle, and endFlight then settles the camera mode.
 */
#include "vehicle/ModelEditorScreen.h"

#include "projects/ScreenHost.h"
#include "ui/ImageAtlas.h"
#include "ui/Rectangles.h"
#include "vehicle/G3DModelProject.h"

ModelEditorScreen::ModelEditorScreen(ScreenHost& host_, const std::array<TabIcon, kTabCount>& icons)
    : GTabbedScreenWidget(BarShape{}), host(&host_) {
    // The order of `icons` gives the tab numbers, the same ones that index `pages`.
    for (const TabIcon& icon : icons) {
        tabBar.addItem(findIcon(icon.atlas, icon.name));
    }
    tabBar.markSelectedInOrange = true;
}

void ModelEditorScreen::markTab(int tab) {
    tabBar.select(tab);
}

void ModelEditorScreen::endPageFlight() {
    if (!flight.active) {
        return;
    }
    if (G3DModelProject* model = editedModel()) {
        model->view.transition.timeline.stop();
    }
    finishPageFlight();
}

int ModelEditorScreen::shownTab() const {
    // During a flight `currentPage` is the page drawn under it, which need not be the target.
    // Flying from tab 0 to tab 2 over page 0, the loop below would answer 0; the answer is 2.
    if (flight.active) {
        return flight.targetTab;
    }
    for (int tab = 0; tab < kTabCount; ++tab) {
        if (pages[static_cast<std::size_t>(tab)] == currentPage) {
            return tab;
        }
    }
    return 0;
}

void ModelEditorScreen::tabPressed(int x, int y) {
    for (int tab = 0; tab < kTabCount; ++tab) {
        if (rectContains(tabBar.itemRect(tab), static_cast<float>(x), static_cast<float>(y))) {
            chooseTab(tab);
            return;
        }
    }
}

bool ModelEditorScreen::pointerDown(int pointer, int x, int y) {
    // The model is on its way to the next page: nothing else may start meanwhile.
    if (flight.active) {
        return true;
    }
    return GTabbedScreenWidget::pointerDown(pointer, x, y);
}

void ModelEditorScreen::chooseTab(int tab) {
    G3DModelProject* model = editedModel();
    if (model == nullptr || flight.active || tab < 0 || tab >= kTabCount) {
        return;
    }
    GWidget* target = pages[static_cast<std::size_t>(tab)];
    if (target == currentPage) {
        return;
    }
    // Every end of a flight is where its page shows the model once laid out.
    for (GWidget* page : pages) {
        // An entry of `pages` may still be null.
        if (page != nullptr) {
            layoutPage(*page);
        }
    }
    if (const std::optional<FlightPlan> plan = flightBetween(*currentPage, *target)) {
        flight = {true, plan->shownBy, tab, plan->landing};
        currentPage = plan->shownBy;
        // Told before the layout() below, so that the page is laid out already knowing of the
        // flight.
        setOpening(*plan->shownBy, true, tab);
        model->view.startTransition(plan->from, plan->to, kFlightSeconds, plan->fromMode,
                                    plan->toMode);
    } else {
        currentPage = target;
    }
    // The bar marks the new tab as the flight starts, not when it lands.
    markTab(tab);
    layout(left, top, right, bottom);
}

void ModelEditorScreen::drawPage(float elapsed) {
    currentPage->draw(elapsed);
    G3DModelProject* model = editedModel();
    // Advanced after the page is drawn; on landing, the target page is first drawn in the next
    // frame.
    if (flight.active && model != nullptr && model->advanceFlight(elapsed)) {
        finishPageFlight();
    }
}

void ModelEditorScreen::finishPageFlight() {
    if (flight.shownBy != nullptr) {
        setOpening(*flight.shownBy, false, flight.targetTab);
    }
    flight.active = false;
    currentPage = pages[static_cast<std::size_t>(flight.targetTab)];
    if (G3DModelProject* model = editedModel()) {
        // startTransition left the model in transition mode; without this it would keep the
        // flight's camera.
        model->cameraMode = flight.landing;
    }
    layout(left, top, right, bottom);
}

ViewportRect ModelEditorScreen::modelRect() const {
    return modelRectOf(*currentPage);
}

ModelCameraMode ModelEditorScreen::modelCameraMode() const {
    return cameraModeOf(*currentPage);
}

void ModelEditorScreen::prepareFlight(GProject& flying, TransitionKind kind) {
    takeProject(flying);
    if (kind == TransitionKind::create) {
        // A new project starts on its first page.
        currentPage = pages[0];
        markTab(0);
    }
    const ViewportRect& area = host->screenArea();
    layout(area.left, area.top, area.right, area.bottom);
}

void ModelEditorScreen::startFlight(GProject& flying, const ViewportRect& tile,
                                    TransitionKind kind) {
    // The cast is unchecked: the project must be a G3DModelProject.
    auto& model = static_cast<G3DModelProject&>(flying);
    // The tile's end of the flight turns about the middle of the model, as the tile does.
    model.turntableCentre = model.computeCentre(false, {});
    // startTransition copies `turntableCentre` into the turntable end, so the centre must be set
    // by now.
    if (kind == TransitionKind::close) {
        model.view.startTransition(modelRect(), tile, kFlightSeconds, modelCameraMode(),
                                   ModelCameraMode::turntable);
    } else {
        model.view.startTransition(tile, modelRect(), kFlightSeconds, ModelCameraMode::turntable,
                                   modelCameraMode());
    }
}

void ModelEditorScreen::endFlight(GProject& flying, TransitionKind kind) {
    auto& model = static_cast<G3DModelProject&>(flying);
    model.cameraMode =
        kind == TransitionKind::close ? ModelCameraMode::turntable : modelCameraMode();
}

void ModelEditorScreen::open(GProject& opened) {
    auto& model = static_cast<G3DModelProject&>(opened);
    // A project already taken, as by prepareFlight, is not handed over again.
    if (editedModel() != &model) {
        takeProject(opened);
    }
    // Until the picture is loaded, drawModel uses the thumbnail in every camera mode.
    model.loadPicture();
}

void ModelEditorScreen::leave() {
    // A flight between pages ends where it was going; drags end with the page's project.
    if (G3DModelProject* model = editedModel()) {
        takeProject(*model);
    }
}
