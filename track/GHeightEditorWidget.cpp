/*
 * Turns presses on the height page into brush strokes that reshape the track's height grid or
 * paint its picture. A press picks a tool or a texture, or starts a stroke; the stroke itself
 * advances in draw, once a frame, so it keeps working while the pointer is held still. The release
 * ends the stroke and saves. The tool is copied at the press, so the stroke and its save use the
 * tool it began with. layout must have run before drawing or hit-testing, since both use the
 * rectangles it stores.
 */
#include "track/GHeightEditorWidget.h"

#include "platform/MessageBox.h"
#include "projects/GTextureProject.h"
#include "projects/GestureSave.h"
#include "projects/ScreenHost.h"
#include "track/GMapProject.h"
#include "ui/Cursor.h"
#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/PanelPieces.h"
#include "ui/Rectangles.h"
#include "ui/UiSkin.h"

namespace {

constexpr const char* kAtlas = "Marrowby_RGBA";
// The order must match the Tool enum: positions in the tool bar are cast to Tool and back.
constexpr const char* kToolIcons[] = {"up", "flatten", "down"};
constexpr int kToolSpacing = 24;
// Below the page's top: the zoom slider and the tools end at 60, the size slider runs from 60
// to 90, and the palette starts at 108.
constexpr int kControlsBottom = 60;
constexpr int kSizeBottom = 90;
constexpr int kPaletteTop = 108;
// The palette's insets: from the panel's left edge, and from the page's right and bottom.
constexpr int kPaletteLeftInset = 2;
constexpr int kPaletteRightInset = 9;
constexpr int kPaletteBottomInset = 7;
constexpr Colour kPanelColour{245, 245, 245, 0};
constexpr Colour kBandColour{255, 255, 255, 50};
constexpr const char* kNoPaintingMessage =
    "Painting pictures onto the track needs graphics that this computer does not have. You can "
    "still make hills and valleys, and paint the road.";

} // namespace

GHeightEditorWidget::GHeightEditorWidget(ScreenHost& host_)
    : host(&host_), brush(kSmallestBrush, kLargestBrush, kStartBrush) {
    for (const char* name : kToolIcons) {
        toolBar.addItem(findIcon(kAtlas, name));
    }
    toolBar.spacing = kToolSpacing;
    toolBar.markSelectedInOrange = true;
}

void GHeightEditorWidget::setProject(GMapProject* track) {
    GTrackPageWidget::setProject(track);
    palette.gather(host->lists());
}

// The panel is cut from the right of the inner view, and trackViewRect later gives the rest to the
// landscape. Slider, tool and palette tops are measured from the page's top, not from the inner
// view's.
void GHeightEditorWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    viewRect = pageInnerRect(l, t, r, b);
    panelRect = {viewRect.right - kPanelWidth, viewRect.top, viewRect.right, viewRect.bottom};
    paletteRect = {panelRect.left + kPaletteLeftInset, t + kPaletteTop, r - kPaletteRightInset,
                   b - kPaletteBottomInset};
    brush.layoutZoom(viewRect.left, viewRect.top, t + kControlsBottom);
    brush.layoutSize(panelRect.left, t + kControlsBottom, t + kSizeBottom);
    // Each tool takes its icon's width plus the spacing, so three icons 40 wide would need 3 * (40
    // + 24) = 192. A missing icon still takes its spacing.
    int toolsWidth = 0;
    for (const GThumbnail* item : toolBar.items) {
        toolsWidth += (item != nullptr ? item->width() : 0) + toolBar.spacing;
    }
    toolBar.layout(panelRect.left, viewRect.top, panelRect.left + toolsWidth, t + kControlsBottom);
    palette.layout(paletteRect);
}

ViewportRect GHeightEditorWidget::trackViewRect() const {
    return {viewRect.left, viewRect.top, panelRect.left, viewRect.bottom};
}

void GHeightEditorWidget::draw(float elapsed) {
    if (project == nullptr) {
        return;
    }
    GMapProject& track = *project;
    brush.follow(track, host->heldKeys(), elapsed);
    const bool painting = tool == Tool::paint;
    // While painting no tool is marked, hence -1.
    toolBar.select(painting ? -1 : static_cast<int>(tool));
    const ViewportRect view = trackViewRect();
    // The ring gets the same scaled radius that paintAt uses, so it shows the area painted: a
    // brush of 0.3 paints within 0.09.
    const TrackBrush::Hover hover =
        brush.showCursor(track, view, brush.radius * (painting ? kPaintScale : 1.0f), !painting);
    // A stroke in progress keeps the tool's cursor even when the pointer is no longer over the
    // ground.
    if (brush.stroking() || hover == TrackBrush::Hover::overGround) {
        showToolCursor();
    } else if (hover == TrackBrush::Hover::offGround && tool == Tool::down) {
        currentCursor = &uiSkin().cursorForefinger;
    }
    if (brush.stroking()) {
        applyBrush(elapsed);
    }

    LandscapeFlags flags;
    flags.showCursor = !brush.stroking();
    flags.cursorRings = true;
    // The landscape clears its whole rectangle: nothing needs drawing under it.
    track.landscape.drawLandscape(view.left, view.top, view.right, view.bottom, flags, 0);
    // The band, panel and controls come after the landscape, which would wipe them out, and the
    // sunken frame comes last so that it lies over their edges.
    drawRectangle(view.left, view.top, view.right, brush.zoom.bottom(), kBandColour);
    drawRectangle(panelRect.left, panelRect.top, panelRect.right, panelRect.bottom, kPanelColour);
    toolBar.draw(elapsed);
    brush.drawSliders(elapsed);
    palette.draw(painting ? paintTexture : -1, !canPaint());
    drawPanel(uiSkin().sunk, viewRect.left, viewRect.top, viewRect.right, viewRect.bottom);
}

void GHeightEditorWidget::showToolCursor() const {
    const UiSkin& skin = uiSkin();
    switch (tool) {
    case Tool::up:
        currentCursor = &skin.cursorUp;
        break;
    case Tool::flatten:
        currentCursor = &skin.cursorFlatten;
        break;
    case Tool::down:
        currentCursor = &skin.cursorDown;
        break;
    // Painting leaves currentCursor as it was.
    case Tool::paint:
        break;
    }
}

bool GHeightEditorWidget::pointerDown(int pointer, int x, int y) {
    // The project is tested first because the sliders are handed a reference to it. The sliders
    // then come before the view: the zoom slider lies over the landscape, and a press on it must
    // not start a stroke as well.
    if (project == nullptr || brush.pressSliders(*project, pointer, x, y)) {
        return true;
    }
    if (rectContains(paletteRect, static_cast<float>(x), static_cast<float>(y))) {
        const int cell = palette.cellAt(x, y);
        if (cell >= 0) {
            choosePaint(cell);
        }
    } else if (toolBar.containsPoint(x, y)) {
        tool = static_cast<Tool>(toolBar.itemAt(x, y));
    } else if (rectContains(trackViewRect(), static_cast<float>(x), static_cast<float>(y)) &&
               brush.startStroke(*project, pointer, x, y)) {
        // Reached only when startStroke has accepted the press, so a refused press leaves the
        // state of the last stroke alone.
        strokeTool = tool;
        strokePainted = false;
    }
    return true;
}

bool GHeightEditorWidget::pointerUp(int pointer, int, int) {
    // Other pointers may be lifted during a stroke; the stroke ends only when the brush reports
    // that this release was its own.
    if (brush.release(pointer)) {
        endStroke();
    }
    return true;
}

void GHeightEditorWidget::choosePaint(int cell) {
    // A refusal returns before anything is set, so the tool and texture chosen earlier stay in
    // use.
    if (!canPaint()) {
        refusePainting();
        return;
    }
    paintTexture = palette.projectIndex(cell);
    tool = Tool::paint;
}

void GHeightEditorWidget::refusePainting() {
    if (!paintRefusalTold) {
        paintRefusalTold = true;
        showMessageBox("Quillory", kNoPaintingMessage);
    }
}

void GHeightEditorWidget::applyBrush(float elapsed) {
    const std::optional<Vec3> point = brush.strokePoint(*project);
    // With no point on the ground this frame changes nothing, but the stroke goes on and works
    // again once a point is found.
    if (!point) {
        return;
    }
    GHeightGrid& heights = project->activeHeights();
    switch (strokeTool) {
    case Tool::up:
        // GHeightGrid::raise subtracts its strength, so going up needs a negative one. The final
        // false keeps the texture coordinates; true would replace them with colour ramp ones.
        heights.raise(point->x, point->z, brush.radius, -kRaisePerSecond * elapsed, false);
        break;
    case Tool::down:
        heights.raise(point->x, point->z, brush.radius, kRaisePerSecond * elapsed, false);
        break;
    case Tool::flatten:
        // The elapsed time plays no part here, so the speed of flattening follows the frame rate.
        heights.smooth(point->x, point->z, brush.radius, kFlattenPerFrame);
        break;
    case Tool::paint:
        paintAt(point->x, point->z);
        break;
    }
}

void GHeightEditorWidget::paintAt(float x, float z) {
    auto& projects = host->lists().projects;
    // The index was stored when the cell was chosen, so its range and the project's kind are
    // checked at each use; the cast below is valid only for a texture project.
    if (paintTexture < 0 || paintTexture >= static_cast<int>(projects.size()) ||
        projects[static_cast<std::size_t>(paintTexture)]->kind != ProjectKind::Texture) {
        return;
    }
    auto& texture =
        static_cast<GTextureProject&>(*projects[static_cast<std::size_t>(paintTexture)]);
    if (!texture.ensurePictureLoaded()) {
        return;
    }
    // One successful dab marks the whole stroke as painted, and a later failure does not clear the
    // mark.
    if (painter.paint(*project, texture.picture, x, z, brush.radius * kPaintScale)) {
        strokePainted = true;
    } else {
        refusePainting();
    }
}

void GHeightEditorWidget::endStroke() {
    if (strokeTool != Tool::paint) {
        // A height stroke is saved even if it never met the ground. A paint stroke is saved only
        // if a dab succeeded and refreshFromPicture then returned true.
        saveAfterGesture(*project);
    } else if (strokePainted && project->refreshFromPicture()) {
        // The picture on the card is the one to keep: the files follow it.
        saveAfterGesture(*project, GestureChange::everything);
    }
    strokePainted = false;
}
