/*
 * Shows the track beside a narrow panel and turns presses there into changes of the project. A new
 * picture goes from loadPicture to the one-argument importPicture and on to paperConfirm, which
 * holds reloadPhoto as its callback; that leads to the two-argument importPicture, where the
 * loading, thumbnail, saving and upload happen. Layout must run before drawing or pointer events,
 * as both use its rectangles.
 */
#include "track/GMapImageWidget.h"

#include "gfx/PictureFiles.h"
#include "gfx/TexturePixels.h"
#include "projects/GestureSave.h"
#include "projects/ScreenHost.h"
#include "track/GMapProject.h"
#include "ui/Cursor.h"
#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/PanelPieces.h"
#include "ui/UiSkin.h"

#include <functional>

namespace {

constexpr const char* kAtlas = "Marrowby_RGBA";
constexpr Colour kPanelColour{245, 245, 245, 0};
// The toggle's states: the single landscape, and "on" while it repeats.
constexpr int kSingleState = 0;
// The states number the icon and colour pairs given to setIcons, so the repeating icon has to stay
// second there.
constexpr int kRepeatingState = 1;
// The zoom slider is 54 units high from the panel's top.
constexpr int kSliderBottom = 60;

} // namespace

// The callback bound here keeps this widget's address, so the widget must stay where it was built
// for as long as paperConfirm can call it.
GMapImageWidget::GMapImageWidget(ScreenHost& host_)
    : host(&host_), paperConfirm(host_, std::bind_front(&GMapImageWidget::reloadPhoto, this)) {
    loadButton.setIcon(findIcon(kAtlas, "LoadTrackGraphic"));
    const GIcon* single = findIcon(kAtlas, "SingleTile");
    const GIcon* repeating = findIcon(kAtlas, "RepeatingTile");
    // draw sets just states 0 and 1; the other three pairs repeat the single icon.
    tileToggle.setIcons(single, kOpaqueWhite, repeating, kOpaqueWhite, single, kOpaqueWhite, single,
                        kOpaqueWhite, single, kOpaqueWhite);
}

// The confirm step ends while project is still the old track, since reloadPhoto works on whatever
// project points to.
void GMapImageWidget::setProject(GMapProject* track) {
    paperConfirm.end();
    GTrackPageWidget::setProject(track);
}

// The panel lies inside viewRect, along its right edge. In a 1000 x 600 area at the origin,
// viewRect is (6, 6, 994, 596) and panelRect (744, 6, 994, 596), which leaves (6, 6, 744, 596) for
// the track.
void GMapImageWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    viewRect = {l + kMargin, t + kMargin, r - kMargin, b - kBottomMargin};
    panelRect = {r - kMargin - kPanelWidth, t + kMargin, r - kMargin, b - kBottomMargin};
    zoom.layout(panelRect.left, panelRect.top, t + kSliderBottom);

    // An icon that was not found counts as 0 x 0: the button shrinks to a point and the rest of
    // the layout still works.
    const GIcon* load = loadButton.icons[0];
    const int loadWidth = load != nullptr ? load->width() : 0;
    const int loadHeight = load != nullptr ? load->height() : 0;
    const int loadLeft = panelRect.left + kLoadButtonInset;
    const int loadBottom = panelRect.bottom - kLoadButtonInset;
    loadButton.layout(loadLeft, loadBottom - loadHeight, loadLeft + loadWidth, loadBottom);

    // The toggle stands centred over the load button.
    const GIcon* toggle = tileToggle.icons[kSingleState];
    // The single icon's size serves both states, so the toggle keeps its place when it switches.
    const int toggleWidth = toggle != nullptr ? toggle->width() : 0;
    const int toggleHeight = toggle != nullptr ? toggle->height() : 0;
    // Needs the load button's final rectangle. With that button from 774 to 854 and a toggle 60
    // wide, the centre is 814 and the toggle starts at 784.
    const int toggleLeft = (loadButton.left + loadButton.right) / 2 - toggleWidth / 2;
    const int toggleBottom = loadButton.top - kToggleGap;
    tileToggle.layout(toggleLeft, toggleBottom - toggleHeight, toggleLeft + toggleWidth,
                      toggleBottom);
    const ViewportRect view = trackViewRect();
    paperConfirm.layout(view.left, view.top, view.right, view.bottom);
}

ViewportRect GMapImageWidget::trackViewRect() const {
    return {viewRect.left, viewRect.top, panelRect.left, viewRect.bottom};
}

void GMapImageWidget::draw(float elapsed) {
    if (project == nullptr) {
        return;
    }
    GMapProject& track = *project;
    // The camera moves before the landscape is drawn, so held keys show in this same frame.
    zoom.flyCamera(track, host->heldKeys(), elapsed);
    // Taken from the track each frame, which is why switchTileMode does not touch the button.
    tileToggle.state = track.repeatingTile ? kRepeatingState : kSingleState;

    const ViewportRect view = trackViewRect();
    track.landscape.drawLandscape(view.left, view.top, view.right, view.bottom, LandscapeFlags{},
                                  0);
    drawRectangle(panelRect.left, panelRect.top, panelRect.right, panelRect.bottom, kPanelColour);
    loadButton.draw(elapsed);
    tileToggle.draw(elapsed);
    zoom.draw(elapsed);
    paperConfirm.draw(elapsed);
    drawPanel(uiSkin().sunk, viewRect.left, viewRect.top, viewRect.right, viewRect.bottom);
}

// paperConfirm gets the press first, then the zoom slider, then the buttons. The result is true
// even where nothing was hit.
bool GMapImageWidget::pointerDown(int pointer, int x, int y) {
    if (project == nullptr || paperConfirm.pointerDown(pointer, x, y)) {
        return true;
    }
    if (zoom.pointerDown(*project, pointer, x, y)) {
        return true;
    }
    if (tileToggle.containsPoint(x, y)) {
        switchTileMode();
    } else if (loadButton.containsPoint(x, y)) {
        loadPicture();
    }
    return true;
}

// Both parts hear of the release wherever it happens, so a slider drag also ends outside the
// slider.
bool GMapImageWidget::pointerUp(int pointer, int x, int y) {
    paperConfirm.pointerUp(pointer, x, y);
    zoom.pointerUp(pointer);
    return true;
}

// Needs a project, which pointerDown has checked.
void GMapImageWidget::switchTileMode() {
    GMapProject& track = *project;
    if (!mayChange(track)) {
        return;
    }
    track.repeatingTile = !track.repeatingTile;
    // The mask has to follow the landscape: with wrap, column -1 reads column 63 of 64 cells,
    // without it the height there is 0.
    track.roadMask.wrap = track.repeatingTile;
    saveAfterGesture(track);
}

void GMapImageWidget::loadPicture() {
    importPicture(chooseOpenPicture());
}

bool GMapImageWidget::importPicture(const std::optional<std::string>& path) {
    // A cancelled chooser still rewrites the files.
    return path.has_value() ? paperConfirm.loadNewPhoto(*path) : importPicture(path, {});
}

// The pointer leads into the current project, so it must not be used after the track changes. Null
// tells paperConfirm that nothing was loaded.
PaperCaptureResult* GMapImageWidget::reloadPhoto(const std::string& path,
                                                 const PaperRequest& paper) {
    return importPicture(path, paper) ? &project->paperCapture : nullptr;
}

bool GMapImageWidget::importPicture(const std::optional<std::string>& path,
                                    const PaperRequest& paper) {
    GMapProject& track = *project;
    // A packed picture would make vehicle folders for a track that cannot keep them.
    if (!mayChange(track)) {
        return false;
    }
    // Decoding a large photo takes a moment.
    currentCursor = &uiSkin().cursorHourGlass;
    // Applied at once, because the load below holds up this thread until it is done.
    applyCursor();
    const PictureProblem problem =
        path.has_value() ? track.loadPictureFile(*path, paper) : PictureProblem::None;
    if (problem != PictureProblem::None) {
        // A file that could not be read changes nothing, not even the files on the disk.
        currentCursor = &uiSkin().cursorArrow;
        applyCursor();
        // The path can be dereferenced here: without one, problem is None and this branch is not
        // entered.
        reportPictureProblem(*path, problem);
        return false;
    }
    // A picture whose file could not be read has no pixels to make a thumbnail of: the old
    // thumbnail is kept rather than replaced by an empty one.
    if (hasPixelCopy(track.picture)) {
        GLTexture::makeThumbnail(track.picture, track.thumbnail, track.picture.width,
                                 track.picture.height);
    }
    // The thumbnail is made first so that the saved files include it. A cancelled chooser comes
    // this way too.
    saveAfterGesture(track, GestureChange::everything);
    track.uploadPicture();
    currentCursor = &uiSkin().cursorArrow;
    // False after a cancelled chooser, although the files were rewritten.
    return path.has_value();
}
