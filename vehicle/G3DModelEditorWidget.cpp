#include "vehicle/G3DModelEditorWidget.h"

#include "projects/ScreenHost.h"
#include "ui/ImageAtlas.h"
#include "ui/Rectangles.h"
#include "vehicle/G3DModelProject.h"

namespace {

// The tabs' icons: the three pages' from the first atlas, the competition page's from the
// second.
constexpr const char* kTabAtlases[G3DModelEditorWidget::tabCount] = {
    "Marrowby_RGBA", "Marrowby_RGBA", "Marrowby_RGBA", "Marrowby2_RGBA"};
constexpr const char* kTabIcons[G3DModelEditorWidget::tabCount] = {"draw2DGraphic", "editorIcon",
                                                                   "modelView", "competitionIcon"};

} // namespace

G3DModelEditorWidget::G3DModelEditorWidget(ScreenHost& host_)
    : GTabbedScreenWidget(BarShape{}), host(&host_), picturePage(host_), outlinePage(host_),
      modelPage(host_) {
    for (int tab = 0; tab < tabCount; ++tab) {
        tabBar.addItem(findIcon(kTabAtlases[tab], kTabIcons[tab]));
    }
    tabBar.markSelectedInOrange = true;
    pages[pictureTab] = &picturePage;
    pages[outlineTab] = &outlinePage;
    pages[modelTab] = &modelPage;
    currentPage = &picturePage;
    markTab(pictureTab);
}

void G3DModelEditorWidget::markTab(int tab) {
    tabBar.select(tab);
    for (int i = 0; i < tabCount; ++i) {
        if (pages[static_cast<std::size_t>(i)] == nullptr) {
            tabBar.marks[static_cast<std::size_t>(i)] = GThumbnailBarWidget::Faded;
        }
    }
}

void G3DModelEditorWidget::setProject(G3DModelProject* model) {
    if (flight.active) {
        // A flight between pages belongs to the vehicle it started with.
        if (project != nullptr) {
            project->view.transition.timeline.stop();
        }
        finishPageFlight();
    }
    project = model;
    picturePage.setProject(model);
    outlinePage.setProject(model);
    modelPage.setProject(model);
}

int G3DModelEditorWidget::shownTab() const {
    if (flight.active) {
        return flight.targetTab;
    }
    for (int tab = 0; tab < tabCount; ++tab) {
        if (pages[static_cast<std::size_t>(tab)] == currentPage) {
            return tab;
        }
    }
    return pictureTab;
}

void G3DModelEditorWidget::tabPressed(int x, int y) {
    for (int tab = 0; tab < tabCount; ++tab) {
        if (rectContains(tabBar.itemRect(tab), static_cast<float>(x), static_cast<float>(y))) {
            chooseTab(tab);
            return;
        }
    }
}

bool G3DModelEditorWidget::pointerDown(int pointer, int x, int y) {
    // The model is on its way to the next page: nothing else may start meanwhile.
    if (flight.active) {
        return true;
    }
    return GTabbedScreenWidget::pointerDown(pointer, x, y);
}

void G3DModelEditorWidget::chooseTab(int tab) {
    if (project == nullptr || flight.active || tab < 0 || tab >= tabCount) {
        return;
    }
    GWidget* target = pages[static_cast<std::size_t>(tab)];
    if (target == nullptr || target == currentPage) {
        return;
    }
    // Every end of the flight is where its page shows the model once laid out.
    layoutPage(picturePage);
    layoutPage(outlinePage);
    layoutPage(modelPage);
    const ViewportRect& picture = picturePage.pictureRect;
    const ViewportRect wholePicturePage{picturePage.left, picturePage.top, picturePage.right,
                                        picturePage.bottom};
    const ViewportRect& grid = outlinePage.gridRect();
    const ViewportRect outlineView = outlinePage.flightRect();
    const ViewportRect& modelView = modelPage.viewRect;
    constexpr ModelCameraMode orbit = ModelCameraMode::orbit;
    constexpr ModelCameraMode trackOrbit = ModelCameraMode::trackOrbit;
    constexpr ModelCameraMode fixed = ModelCameraMode::fixed;
    if (currentPage == &outlinePage && target == &modelPage) {
        startPageFlight(outlinePage, tab, outlineView, modelView, orbit, trackOrbit, orbit);
    } else if (currentPage == &picturePage && target == &modelPage) {
        startPageFlight(picturePage, tab, picture, wholePicturePage, fixed, trackOrbit, trackOrbit);
    } else if (currentPage == &modelPage && target == &outlinePage) {
        startPageFlight(outlinePage, tab, modelView, outlineView, trackOrbit, orbit, orbit);
    } else if (currentPage == &picturePage && target == &outlinePage) {
        startPageFlight(outlinePage, tab, grid, outlineView, fixed, orbit, orbit);
    } else if (currentPage == &outlinePage && target == &picturePage) {
        startPageFlight(outlinePage, tab, outlineView,
                        {grid.left, grid.top, picture.right, grid.bottom}, orbit, fixed, fixed);
    } else if (currentPage == &modelPage && target == &picturePage) {
        startPageFlight(picturePage, tab, wholePicturePage, picture, orbit, fixed, fixed);
    }
    markTab(tab);
    layout(left, top, right, bottom);
}

void G3DModelEditorWidget::startPageFlight(GWidget& page, int targetTab, const ViewportRect& from,
                                           const ViewportRect& to, ModelCameraMode fromMode,
                                           ModelCameraMode toMode, ModelCameraMode landing) {
    flight = {true, &page, targetTab, landing};
    currentPage = &page;
    setOpening(&page, true, targetTab == modelTab);
    project->view.startTransition(from, to, kFlightSeconds, fromMode, toMode);
}

void G3DModelEditorWidget::setOpening(GWidget* page, bool opening, bool hidesTools) {
    if (page == &picturePage) {
        picturePage.opening = opening;
    } else if (page == &outlinePage) {
        outlinePage.opening = opening;
        outlinePage.toolsHidden = opening && hidesTools;
    }
}

void G3DModelEditorWidget::drawPage(float elapsed) {
    currentPage->draw(elapsed);
    if (flight.active && project != nullptr && project->advanceFlight(elapsed)) {
        finishPageFlight();
    }
}

void G3DModelEditorWidget::finishPageFlight() {
    setOpening(flight.shownBy, false, false);
    flight.active = false;
    currentPage = pages[static_cast<std::size_t>(flight.targetTab)];
    if (project != nullptr) {
        project->cameraMode = flight.landing;
    }
    layout(left, top, right, bottom);
}

ViewportRect G3DModelEditorWidget::modelRectOf(const GWidget& page) const {
    if (&page == &outlinePage) {
        return outlinePage.flightRect();
    }
    if (&page == &modelPage) {
        return modelPage.viewRect;
    }
    return picturePage.pictureRect;
}

ModelCameraMode G3DModelEditorWidget::cameraModeOf(const GWidget& page) const {
    if (&page == &outlinePage) {
        return ModelCameraMode::orbit;
    }
    if (&page == &modelPage) {
        return ModelCameraMode::trackOrbit;
    }
    return ModelCameraMode::fixed;
}

ViewportRect G3DModelEditorWidget::modelRect() const {
    return modelRectOf(*currentPage);
}

ModelCameraMode G3DModelEditorWidget::modelCameraMode() const {
    return cameraModeOf(*currentPage);
}

void G3DModelEditorWidget::prepareFlight(GProject& flying, TransitionKind kind) {
    auto& vehicle = static_cast<G3DModelProject&>(flying);
    setProject(&vehicle);
    if (kind == TransitionKind::create) {
        // A new vehicle starts with its drawing (or, from a template, with the templates).
        currentPage = &picturePage;
        markTab(pictureTab);
    }
    const ViewportRect& area = host->screenArea();
    layout(area.left, area.top, area.right, area.bottom);
}

void G3DModelEditorWidget::startFlight(GProject& flying, const ViewportRect& tile,
                                       TransitionKind kind) {
    auto& vehicle = static_cast<G3DModelProject&>(flying);
    // The tile's end of the flight turns about the middle of the model, as the tile does.
    vehicle.turntableCentre = vehicle.computeCentre(false, {});
    if (kind == TransitionKind::close) {
        vehicle.view.startTransition(modelRect(), tile, kFlightSeconds, modelCameraMode(),
                                     ModelCameraMode::turntable);
    } else {
        vehicle.view.startTransition(tile, modelRect(), kFlightSeconds, ModelCameraMode::turntable,
                                     modelCameraMode());
    }
}

void G3DModelEditorWidget::endFlight(GProject& flying, TransitionKind kind) {
    auto& vehicle = static_cast<G3DModelProject&>(flying);
    vehicle.cameraMode =
        kind == TransitionKind::close ? ModelCameraMode::turntable : modelCameraMode();
}

void G3DModelEditorWidget::open(GProject& opened) {
    auto& vehicle = static_cast<G3DModelProject&>(opened);
    if (project != &vehicle) {
        setProject(&vehicle);
    }
    vehicle.loadPicture();
}

void G3DModelEditorWidget::leave() {
    // A flight between pages ends where it was going; drags end with the page's vehicle.
    setProject(project);
}
