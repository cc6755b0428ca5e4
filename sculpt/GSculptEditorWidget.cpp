/*
 * Joins four pages into one tabbed editor and passes them one sculpture and one lazily fetched
 * relief mesh. setProject is where the sculpture changes, and takeProject goes through it too.
 * open lets the base screen open the project first, then uses project, which must be set by then.
 * The other overrides answer questions about a page: which flight leads to another, where it shows
 * the model and with which camera.
 */
#include "sculpt/GSculptEditorWidget.h"

#include "platform/MessageBox.h"
#include "sculpt/GSculptProject.h"
#include "sculpt/ReliefMesh.h"

#include <utility>

GSculptEditorWidget::GSculptEditorWidget(ScreenHost& host_,
                                         std::function<ReliefMesh&()> reliefMesh_)
    : ModelEditorScreen(host_, {{{"Marrowby_RGBA", "draw2DGraphic"},
                                 {"Marrowby_RGBA", "editorIcon"},
                                 {"Marrowby_RGBA", "modelView"},
                                 {"Marrowby2_RGBA", "print3D"}}}),
      picturePage(host_), silhouettePage(host_), modelPage(host_), printPage(host_),
      reliefMesh(std::move(reliefMesh_)) {
    // The tab icons above stand in the same order as the Tab values that index these pointers, so
    // both must change together.
    pages[pictureTab] = &picturePage;
    pages[silhouetteTab] = &silhouettePage;
    pages[modelTab] = &modelPage;
    pages[printTab] = &printPage;
    currentPage = &picturePage;
    markTab(pictureTab);
    // A new drawing changes every texel the relief shows.
    picturePage.pictureChanged = [this] {
        // Looked up when the callback runs, because at construction no mesh has been fetched yet.
        if (mesh != nullptr) {
            mesh->markAllChanged();
        }
    };
}

void GSculptEditorWidget::setProject(GSculptProject* sculpture) {
    // Ended before the pages change sculpture, so that no flight carries on across the exchange.
    endPageFlight();
    // A null sculpture does not cause the mesh to be made; once fetched, the pointer is kept even
    // when null is handed over later.
    if (sculpture != nullptr && mesh == nullptr) {
        mesh = &reliefMesh();
    }
    project = sculpture;
    picturePage.setProject(sculpture);
    silhouettePage.setProject(sculpture, mesh);
    modelPage.setProject(sculpture, mesh);
    printPage.setProject(sculpture);
}

G3DModelProject* GSculptEditorWidget::editedModel() const {
    return project;
}

void GSculptEditorWidget::takeProject(GProject& taken) {
    setProject(&static_cast<GSculptProject&>(taken));
}

void GSculptEditorWidget::open(GProject& opened) {
    ModelEditorScreen::open(opened);
    // The mesh is shared between sculptures, so it may still hold the surface of the one shown
    // before.
    if (mesh != nullptr) {
        mesh->markAllChanged();
    }
    if (const std::string notice = project->takeReliefLostNotice(); !notice.empty()) {
        showMessageBox("Quillory", notice);
    }
}

std::optional<ModelEditorScreen::FlightPlan>
GSculptEditorWidget::flightBetween(const GWidget& current, const GWidget& target) {
    const ViewportRect& picture = picturePage.pictureRect;
    const ViewportRect wholePicturePage = picturePage.bounds();
    const ViewportRect& modelView = modelPage.modelRect();
    constexpr ModelCameraMode orbit = ModelCameraMode::orbit;
    constexpr ModelCameraMode fixed = ModelCameraMode::fixed;
    // The silhouette page draws with a camera of its own, set as soon as it draws.
    constexpr ModelCameraMode none = ModelCameraMode::none;
    if (&current == &picturePage && &target == &silhouettePage) {
        return FlightPlan{&picturePage, picture, wholePicturePage, fixed, none, none};
    }
    // Leaving the model page, the camera flies back as the vehicle's 3D page flies to its
    // picture.
    if (&current == &modelPage && &target == &picturePage) {
        return FlightPlan{&picturePage, wholePicturePage, picture, orbit, fixed, fixed};
    }
    if (&current == &modelPage && &target == &silhouettePage) {
        return FlightPlan{&silhouettePage, modelView, silhouettePage.viewRect, orbit, none, none};
    }
    // Without a plan the new page shows at once, for example from silhouette to model.
    return std::nullopt;
}

// No plan above lets the model or competition page show a flight, so those two pass through here
// unchanged.
void GSculptEditorWidget::setOpening(GWidget& page, bool opening, int) {
    if (&page == &picturePage) {
        picturePage.opening = opening;
    } else if (&page == &silhouettePage) {
        silhouettePage.opening = opening;
    }
}

ViewportRect GSculptEditorWidget::modelRectOf(const GWidget& page) const {
    if (&page == &silhouettePage) {
        return silhouettePage.viewRect;
    }
    if (&page == &modelPage) {
        return modelPage.modelRect();
    }
    if (&page == &printPage) {
        return printPage.previewRect;
    }
    return picturePage.pictureRect;
}

ModelCameraMode GSculptEditorWidget::cameraModeOf(const GWidget& page) const {
    if (&page == &silhouettePage || &page == &modelPage) {
        return ModelCameraMode::orbit;
    }
    if (&page == &printPage) {
        return ModelCameraMode::turntable;
    }
    return ModelCameraMode::fixed;
}
