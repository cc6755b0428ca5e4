/*
 * Joins four pages into one editor: it gives each a tab slot, hands them all the same project and
 * tells the base screen how the model moves when the page changes. Pages are recognised by
 * address, so the answers hold only for this object's own page members. A flight is described by
 * the page that shows it, a start and an end rectangle, and camera modes.
 */
#include "vehicle/G3DModelEditorWidget.h"

#include "vehicle/G3DModelProject.h"

G3DModelEditorWidget::G3DModelEditorWidget(ScreenHost& host_)
    : ModelEditorScreen(host_, {{{"Marrowby_RGBA", "draw2DGraphic"},
                                 {"Marrowby_RGBA", "editorIcon"},
                                 {"Marrowby_RGBA", "modelView"},
                                 {"Marrowby2_RGBA", "competitionIcon"}}}),
      picturePage(host_), outlinePage(host_), modelPage(host_), competitionPage(host_) {
    pages[pictureTab] = &picturePage;
    pages[outlineTab] = &outlinePage;
    pages[modelTab] = &modelPage;
    pages[competitionTab] = &competitionPage;
    // The current page and the marked tab are set separately and have to agree.
    currentPage = &picturePage;
    markTab(pictureTab);
}

void G3DModelEditorWidget::setProject(G3DModelProject* model) {
    // Any page flight is ended before the pointers change, so none carries on across the switch
    // from one model to another.
    endPageFlight();
    project = model;
    picturePage.setProject(model);
    outlinePage.setProject(model);
    modelPage.setProject(model);
    competitionPage.setProject(model);
}

void G3DModelEditorWidget::takeProject(GProject& taken) {
    // The cast is unchecked: taken must really be a G3DModelProject. Its address is kept here and
    // passed to the pages, so it has to outlive that use.
    setProject(&static_cast<G3DModelProject&>(taken));
}

std::optional<ModelEditorScreen::FlightPlan>
G3DModelEditorWidget::flightBetween(const GWidget& current, const GWidget& target) {
    const ViewportRect& picture = picturePage.pictureRect;
    const ViewportRect wholePicturePage = picturePage.bounds();
    const ViewportRect& grid = outlinePage.gridRect();
    const ViewportRect outlineView = outlinePage.flightRect();
    const ViewportRect& modelView = modelPage.viewRect;
    constexpr ModelCameraMode orbit = ModelCameraMode::orbit;
    constexpr ModelCameraMode trackOrbit = ModelCameraMode::trackOrbit;
    constexpr ModelCameraMode fixed = ModelCameraMode::fixed;
    GWidget* outline = &outlinePage;
    GWidget* pictures = &picturePage;
    // Flights between the outline and model pages are shown by the outline page in both
    // directions, with the two rectangles swapped for the way back.
    if (&current == &outlinePage && &target == &modelPage) {
        return FlightPlan{outline, outlineView, modelView, orbit, trackOrbit, orbit};
    }
    if (&current == &picturePage && &target == &modelPage) {
        // Here the second rectangle is the whole picture page rather than the 3D page's view; the
        // way back starts from the same one.
        return FlightPlan{pictures, picture, wholePicturePage, fixed, trackOrbit, trackOrbit};
    }
    if (&current == &modelPage && &target == &outlinePage) {
        return FlightPlan{outline, modelView, outlineView, trackOrbit, orbit, orbit};
    }
    if (&current == &picturePage && &target == &outlinePage) {
        return FlightPlan{outline, grid, outlineView, fixed, orbit, orbit};
    }
    if (&current == &outlinePage && &target == &picturePage) {
        // The end rectangle mixes two sources: a grid of (100, 50, 500, 450) and a picture whose
        // right edge is 900 give (100, 50, 900, 450), the grid's height stretched across to the
        // picture's edge.
        return FlightPlan{outline, outlineView, {grid.left, grid.top, picture.right, grid.bottom},
                          orbit,   fixed,       fixed};
    }
    if (&current == &modelPage && &target == &picturePage) {
        return FlightPlan{pictures, wholePicturePage, picture, orbit, fixed, fixed};
    }
    // Other pairs have no flight, which includes every change to or from the competition page.
    return std::nullopt;
}

void G3DModelEditorWidget::setOpening(GWidget& page, bool opening, int targetTab) {
    // Only the picture and outline pages are named as the showing page in flightBetween, so other
    // pages are ignored here.
    if (&page == &picturePage) {
        picturePage.opening = opening;
    } else if (&page == &outlinePage) {
        // Passing false for opening also brings the tools back, whatever targetTab is.
        outlinePage.opening = opening;
        // The outline editor's tools stand aside while the model flies on to the 3D page.
        outlinePage.toolsHidden = opening && targetTab == modelTab;
    }
}

ViewportRect G3DModelEditorWidget::modelRectOf(const GWidget& page) const {
    // For the outline and model pages these are the rectangles their shared flights start and end
    // at, so a change here must be matched in flightBetween.
    if (&page == &outlinePage) {
        return outlinePage.flightRect();
    }
    if (&page == &modelPage) {
        return modelPage.viewRect;
    }
    if (&page == &competitionPage) {
        return competitionPage.previewRect;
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
    if (&page == &competitionPage) {
        return ModelCameraMode::turntable;
    }
    // The picture page, and any page not recognised above, gets the fixed camera, just as
    // modelRectOf falls back to the picture's rectangle.
    return ModelCameraMode::fixed;
}
