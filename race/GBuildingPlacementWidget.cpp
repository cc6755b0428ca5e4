/*
 * Runs the page on which buildings are set down, selected and edited, in a landscape view beside a
 * chooser. pointerDown starts at most one gesture, a placing or a toolbar drag, each tied to the
 * pointer that began it; draw moves it along once a frame from the current pointer position, and
 * pointerUp finishes it and saves. Rays and screen positions are relative to the landscape copy
 * the camera stands on, while selections and previews count whole tiles, so cameraTile is added or
 * taken off wherever the two meet. The choice is held as a model pointer and looked up again after
 * each rebuild of the chooser.
 */
#include "race/GBuildingPlacementWidget.h"

#include "platform/MessageBox.h"
#include "projects/GestureSave.h"
#include "projects/ScreenHost.h"
#include "race/BuildingPicker.h"
#include "track/BuildingBudget.h"
#include "track/GMapProject.h"
#include "ui/Cursor.h"
#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/PanelPieces.h"
#include "ui/PointerModel.h"
#include "ui/Rectangles.h"
#include "ui/UiSkin.h"
#include "vehicle/G3DModelProject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Layout, from the page's edges: the view and the panel start 6 in; the panel is the page's
// last 256 (250 and its right margin); the buttons are 60 square at the panel's top, and the
// chooser fills the panel below them.
constexpr int kInset = 6;
constexpr int kBottomInset = 4;
constexpr int kPanelReach = 256;
constexpr int kButtonSide = 60;
constexpr int kZoomBottom = 60; // the zoom slider's bottom, from the page's top
// The toolbar: each item is its icon plus this much wide; it stands from 31 to 69 below the
// selection, and at least 12 inside the view (and below the zoom slider).
constexpr int kToolPadding = 28;
constexpr int kToolbarBelow = 31;
constexpr int kToolbarHeight = 38;
constexpr int kToolbarMargin = 12;
// Placing: the ghost turns a degree per unit the pointer moves right, and sinks 0.001 per unit
// down.
constexpr float kLiftPerUnit = 0.001f;

constexpr Colour kBandColour{255, 255, 255, 50};
constexpr Colour kPanelColour{245, 245, 245, 0};
constexpr Colour kToolbarTint{0, 0, 0, 50};
constexpr Colour kFadedIcon{255, 255, 255, 150}; // the network button, which does nothing yet

// In the order of BuildingTool, whose value indexes the icons loaded from these names;
// toolCursor's array follows the same order. A tool added to the enum needs its place in both.
constexpr const char* kToolCursorNames[] = {"cursorPan",   "cursorHeight",   "cursorBearing",
                                            "cursorPitch", "cursorTwist",    "cursorScale",
                                            "cursorClone", "cursorRedDelete"};
constexpr const char* kFullSentence =
    "This track has as many buildings as Quillory can draw, so no more can be set down on it.";

// The toolbar's tools, left to right, with their icons' nudges; the bearing turns with the
// height tool.
constexpr GBuildingPlacementWidget::ToolItem kToolbarTools[] = {
    {BuildingTool::moveTool, 0, 0, 0, 1},  {BuildingTool::heightTool, 0, 0, 0, 0},
    {BuildingTool::pitchTool, 0, 0, 0, 1}, {BuildingTool::twistTool, 0, 0, 0, 1},
    {BuildingTool::scaleTool, 0, 0, 0, 0}, {BuildingTool::cloneTool, 0, 0, 1, 0},
    {BuildingTool::deleteTool, 0, 0, 0, 0}};

const Cursor& toolCursor(BuildingTool tool) {
    const UiSkin& skin = uiSkin();
    const Cursor* cursors[] = {&skin.cursorPan,   &skin.cursorHeight,   &skin.cursorBearing,
                               &skin.cursorPitch, &skin.cursorTwist,    &skin.cursorScale,
                               &skin.cursorClone, &skin.cursorRedDelete};
    // The tool's enum value is the index, not its position on the toolbar, which has no item for
    // the bearing tool.
    return *cursors[static_cast<int>(tool)];
}

// The copy of a repeating landscape the camera stands on; the only one otherwise.
Vec3 cameraTile(const GMapProject& track) {
    if (!track.repeatingTile) {
        return {};
    }
    // Added to a point in the view's coordinates this gives a place on the track, and taken off it
    // leads back: with the camera on tile 2, a view x of 0.3 is 2.3.
    return {static_cast<float>(track.camera.flyTileX), 0.0f,
            static_cast<float>(track.camera.flyTileZ)};
}

} // namespace

GBuildingPlacementWidget::GBuildingPlacementWidget(ScreenHost& host_) : host(&host_) {
    selectButton.setIcons(findIcon("Marrowby_RGBA", "toolArrow"), kOpaqueWhite,
                          findIcon("Marrowby_RGBA", "toolArrowSelected"), kOpaqueWhite,
                          findIcon("Marrowby_RGBA", "toolArrow"), kOpaqueWhite,
                          findIcon("Marrowby_RGBA", "toolArrow"), kOpaqueWhite,
                          findIcon("Marrowby_RGBA", "toolArrow"), kOpaqueWhite);
    const GIcon* networkOff = findIcon("Marrowby2_RGBA", "networkToolUnselected");
    const GIcon* networkOn = findIcon("Marrowby2_RGBA", "networkToolSelected");
    networkButton.setIcons(networkOff, kFadedIcon, networkOn, kFadedIcon, networkOff, kFadedIcon,
                           networkOff, kFadedIcon, networkOff, kFadedIcon);
    for (std::size_t i = 0; i < toolIcons.size(); ++i) {
        toolIcons[i] = findIcon("UI2Desktop_RGBA", kToolCursorNames[i]);
    }
    std::copy(std::begin(kToolbarTools), std::end(kToolbarTools), toolItems.begin());
}

void GBuildingPlacementWidget::setProject(GMapProject* track) {
    GTrackPageWidget::setProject(track);
    // Gestures belong to the track they began on, so both are dropped before the new one is shown.
    // The mode and the next building's size and bearing are not reset here.
    placing = {};
    toolDrag = {};
    justSelected = false;
    toolbarVisible = false;
    preview = false;
    chooser.rebuild(host->lists());
    // Cleared first, so that an empty chooser leaves no model chosen from the earlier track.
    chosenModel = nullptr;
    if (chooser.count() > 0) {
        chooseEntry(0);
    }
}

void GBuildingPlacementWidget::chooseEntry(int entry) {
    if (chooser.count() == 0) {
        return;
    }
    // The clamp needs at least one entry, which the check above ensures. Model and anchor must
    // change together, because the ghost and the placed building are both set on the ground by
    // this anchor.
    chosenEntry = std::clamp(entry, 0, chooser.count() - 1);
    chosenModel = &chooser.model(chosenEntry);
    anchor = BuildingEdits::groundAnchor(*chosenModel);
}

G3DModelProject* GBuildingPlacementWidget::chosen() const {
    // The pointer counts only while the grid still holds that model. Code that uses the chosen
    // model should ask here rather than read chosenModel, since the vehicle may have been thrown
    // away since it was chosen.
    return chooser.grid.tileOf(chosenModel) >= 0 ? chosenModel : nullptr;
}

void GBuildingPlacementWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    // On a page from 0 to 1000 across, the view runs from 6 to 744 and the panel from 744 to 994,
    // so the two share an edge.
    viewRect = {l + kInset, t + kInset, r - kPanelReach, b - kBottomInset};
    panelRect = {r - kPanelReach, t + kInset, r - kInset, b - kBottomInset};
    zoomSlider.layout(l + kInset, t + kInset, t + kZoomBottom);
    selectButton.layout(panelRect.left, t + kInset, panelRect.left + kButtonSide,
                        t + kInset + kButtonSide);
    networkButton.layout(panelRect.left + kButtonSide, t + kInset, panelRect.left + 2 * kButtonSide,
                         t + kInset + kButtonSide);
    chooserRect = {panelRect.left, t + kInset + kButtonSide, panelRect.right, panelRect.bottom};
    chooser.layout(chooserRect);
    // Placing the toolbar needs the track's camera and buildings, so it waits until a project is
    // set.
    if (project != nullptr) {
        layoutToolbar();
    }
}

std::optional<ScreenRay> GBuildingPlacementWidget::rayUnder(float x, float y) const {
    TrackCamera& camera = project->camera;
    // The view is set from the first vehicle's state before the camera is asked for a ray. The
    // project must not be null here or in the two helpers below.
    camera.setView(0, 0, project->vehicleStates[0]);
    ScreenRay ray;
    if (!camera.screenRay(x, y, ray)) {
        return std::nullopt;
    }
    return ray;
}

std::optional<Vec3> GBuildingPlacementWidget::groundUnder(float x, float y) const {
    const std::optional<ScreenRay> ray = rayUnder(x, y);
    if (!ray) {
        return std::nullopt;
    }
    const GridPick pick = project->activeHeights().pick(ray->origin, ray->direction);
    if (!pick.hit) {
        return std::nullopt;
    }
    // The camera's tile turns the picked point into a place on the track, the form in which
    // previewPoint and BuildingEdits::place take it.
    return pick.wrappedPoint + cameraTile(*project);
}

bool GBuildingPlacementWidget::showsAt(Vec3 world, float& x, float& y) const {
    TrackCamera& camera = project->camera;
    camera.setView(0, 0, project->vehicleStates[0]);
    // The reverse step of groundUnder: the camera's tile comes off before projecting. The result
    // tells whether the point could be shown.
    return camera.projectToScreen(world - cameraTile(*project), x, y);
}

const GIcon* GBuildingPlacementWidget::toolIcon(BuildingTool tool) const {
    return toolIcons[static_cast<std::size_t>(tool)];
}

void GBuildingPlacementWidget::placeToolbar(float px, float py) {
    int width = 0;
    for (const ToolItem& item : toolItems) {
        const GIcon* icon = toolIcon(item.tool);
        // An item keeps its padding even without an icon. Seven icons 32 wide make a bar of 420,
        // which around px 500 runs from 290 to 710.
        width += (icon != nullptr ? icon->width() : 0) + kToolPadding;
    }
    const int left = static_cast<int>(px) - width / 2;
    const int top = static_cast<int>(py) + kToolbarBelow;
    toolbarRect = {left, top, left + width, top + kToolbarHeight};
}

void GBuildingPlacementWidget::layoutToolbar() {
    // A drag moves the selection from the centre it had when the drag began; the toolbar is
    // hidden meanwhile.
    if (toolDrag.held) {
        return;
    }
    GMapProject& track = *project;
    selectionCentre = BuildingEdits::selectionCentre(track);
    // The view's middle is the starting value, before showsAt is asked for the place of the
    // selection's centre.
    float px = static_cast<float>(viewRect.left + viewRect.right) * 0.5f;
    float py = static_cast<float>(viewRect.top + viewRect.bottom) * 0.5f;
    showsAt(selectionCentre, px, py);
    placeToolbar(px, py);
    const ViewportRect inside{viewRect.left + kToolbarMargin,
                              std::max(viewRect.top + kToolbarMargin, zoomSlider.bottom()),
                              viewRect.right - kToolbarMargin, viewRect.bottom - kToolbarMargin};
    // Judged before the bar is pushed back inside below, for afterwards it would no longer tell
    // whether the selection had left the view.
    const bool within = toolbarRect.left >= inside.left && toolbarRect.top >= inside.top &&
                        toolbarRect.right <= inside.right && toolbarRect.bottom <= inside.bottom;
    // Only a repeating landscape has other copies to go to. keysUsed limits the jump to cameras
    // moved by the arrow keys; setting down a building clears it.
    if (track.repeatingTile && keysUsed && !within) {
        // The camera flew away from the selection: the toolbar goes to the copy of the
        // selection nearest the view's middle, and the selection is edited there.
        const float midX = static_cast<float>(viewRect.left + viewRect.right) * 0.5f;
        const float midY = static_cast<float>(viewRect.top + viewRect.bottom) * 0.5f;
        // Starting from the largest float lets the first copy that can be shown win. If none can,
        // the offsets stay 0 and the bar keeps its place.
        float best = std::numeric_limits<float>::max();
        int bestX = 0;
        int bestZ = 0;
        for (int oz = -1; oz <= 1; ++oz) {
            for (int ox = -1; ox <= 1; ++ox) {
                float sx = 0.0f;
                float sy = 0.0f;
                const Vec3 copy =
                    selectionCentre + Vec3{static_cast<float>(ox), 0.0f, static_cast<float>(oz)};
                if (showsAt(copy, sx, sy) && std::hypot(sx - midX, sy - midY) < best) {
                    best = std::hypot(sx - midX, sy - midY);
                    bestX = ox;
                    bestZ = oz;
                    px = sx;
                    py = sy;
                }
            }
        }
        // Each selected building moves by the same whole tiles, so the group keeps its shape and a
        // later drag starts from the copy in view.
        for (const auto& b : track.buildings) {
            if (b->selected) {
                b->tileX += bestX;
                b->tileZ += bestZ;
            }
        }
        // The tiles have just changed, and drags measure from this centre.
        selectionCentre = BuildingEdits::selectionCentre(track);
        placeToolbar(px, py);
    }
    // Held inside the view, the items moving with the bar.
    const int dx =
        std::max(0, inside.left - toolbarRect.left) - std::max(0, toolbarRect.right - inside.right);
    // A bar that fits needs at most one of the two pushes: a top of 5 against a limit of 18 moves
    // it down 13, and a bottom of 700 against 690 moves it up 10.
    const int dy =
        std::max(0, inside.top - toolbarRect.top) - std::max(0, toolbarRect.bottom - inside.bottom);
    toolbarRect = {toolbarRect.left + dx, toolbarRect.top + dy, toolbarRect.right + dx,
                   toolbarRect.bottom + dy};
    // The widths are the ones placeToolbar added up, so the last item ends exactly at the bar's
    // right edge. Change the width rule in both places.
    int x = toolbarRect.left;
    for (ToolItem& item : toolItems) {
        const GIcon* icon = toolIcon(item.tool);
        item.left = x;
        x += (icon != nullptr ? icon->width() : 0) + kToolPadding;
        item.right = x;
    }
}

// Looks at x alone, so the caller must first know that the point is within the bar's height.
// Neighbours share an edge, and on it the left item wins.
int GBuildingPlacementWidget::toolAt(float x) const {
    for (std::size_t i = 0; i < toolItems.size(); ++i) {
        if (x >= static_cast<float>(toolItems[i].left) &&
            x <= static_cast<float>(toolItems[i].right)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void GBuildingPlacementWidget::draw(float elapsed) {
    if (project == nullptr) {
        return;
    }
    GMapProject& track = *project;
    // Vehicles may have come or gone since the last frame, so the grid is refreshed before
    // anything reads it. The chosen entry is found again by its model because its place may have
    // shifted; the 0 for a lost model is harmless, as chosen() is then null.
    chooser.rebuild(host->lists());
    chosenEntry = std::max(chooser.grid.tileOf(chosenModel), 0);
    layoutToolbar();
    const KeyFlags& keys = host->heldKeys();
    zoomSlider.flyCamera(track, keys, elapsed);
    if (keys.keyLeft != 0 || keys.keyRight != 0 || keys.keyUp != 0 || keys.keyDown != 0) {
        keysUsed = true;
    }
    selectButton.state = mode == PlacementMode::selectMode ? 1 : 0;
    networkButton.state = mode == PlacementMode::networkMode ? 1 : 0;
    chooseCursor();
    // These steps run before the landscape is drawn, so moved buildings, the highlight and the
    // ghost appear where the pointer is in this same frame.
    followToolDrag();
    hover();
    showPreview();
    followPlacing();

    G3DModelProject* model = chosen();
    BuildingGhost& ghost = track.landscape.ghost;
    if (preview && model != nullptr) {
        // Size becomes scale as it does in BuildingEdits::place, and the scaled anchor is put on
        // previewPoint the same way. The camera's tile comes off because the ghost is drawn in the
        // view's coordinates.
        const float s = next.size / std::max(model->modelSize, 1e-6f);
        ghost = {
            model,
            {previewPoint - anchor * s - cameraTile(track), s, next.bearing, 0.0f, 0.0f, false}};
    }
    LandscapeFlags flags;
    flags.highlightBuildings = true;
    // The landscape clears its whole rectangle: nothing needs drawing under it.
    track.landscape.drawLandscape(viewRect.left, viewRect.top, viewRect.right, viewRect.bottom,
                                  flags, 0);
    // The ghost belongs to this page's view only.
    ghost = {};

    drawRectangle(viewRect.left, viewRect.top, viewRect.right, zoomSlider.bottom(), kBandColour);
    drawRectangle(panelRect.left, panelRect.top, panelRect.right, panelRect.bottom, kPanelColour);
    if (toolbarVisible) {
        drawToolbar();
    }
    zoomSlider.draw(elapsed);
    selectButton.draw(elapsed);
    networkButton.draw(elapsed);
    drawPanel(uiSkin().sunk, viewRect.left, viewRect.top, viewRect.right, viewRect.bottom);
    // The frame shows only while a press in the view would place the chosen model; otherwise -1
    // leaves it out.
    chooser.draw(elapsed, mode == PlacementMode::placeMode && model != nullptr ? chosenEntry : -1);
}

void GBuildingPlacementWidget::drawToolbar() const {
    const ViewportRect& r = toolbarRect;
    drawPanelTinted(uiSkin().radius5, r.left, r.top, r.right, r.bottom, kToolbarTint);
    for (const ToolItem& item : toolItems) {
        const GIcon* icon = toolIcon(item.tool);
        // The item still takes up its padding and can be pressed; only its picture is left out.
        if (icon == nullptr) {
            continue;
        }
        drawIcon(icon, (item.left + item.right - icon->width()) / 2 + item.nudgeX,
                 (r.top + r.bottom - icon->height()) / 2 + item.nudgeY, kOpaqueWhite);
    }
}

void GBuildingPlacementWidget::chooseCursor() const {
    const PointerModel& p = pointers();
    // A running drag comes first and keeps its tool's cursor even when the pointer leaves the bar,
    // then the item under the pointer, then a placing. In other cases the cursor set before is
    // left alone.
    if (toolDrag.held) {
        currentCursor = &toolCursor(activeTool);
    } else if (toolbarVisible && rectContains(grownRect(toolbarRect, 0), p.mouseX, p.mouseY) &&
               toolAt(p.mouseX) >= 0) {
        currentCursor = &toolCursor(toolItems[static_cast<std::size_t>(toolAt(p.mouseX))].tool);
    } else if (placing.held) {
        currentCursor = &uiSkin().cursorHeight;
    }
}

void GBuildingPlacementWidget::followToolDrag() {
    if (!toolDrag.held) {
        return;
    }
    GMapProject& track = *project;
    const PointerModel& p = pointers();
    const float x = p.pointerX[toolDrag.heldPointer];
    const float y = p.pointerY[toolDrag.heldPointer];
    DragMotion motion{x - pressX, y - pressY, {}};
    // Once set, this stays set for the whole drag, so a pitch or twist dragged away and back to
    // the press point is not taken by endDrag for a press that resets it.
    if (x != pressX || y != pressY) {
        dragMoved = true;
    }
    if (activeTool == BuildingTool::moveTool || activeTool == BuildingTool::cloneTool) {
        // The point grabbed stays under the pointer: the ray through where the selection's
        // centre would show, cut with the level of the centre.
        const std::optional<ScreenRay> ray =
            rayUnder(x - (pressX - selectionScreenX), y - (pressY - selectionScreenY));
        // A nearly level ray gives no usable crossing with the centre's level. Returning here
        // leaves the buildings where the last good position put them.
        if (!ray || std::fabs(ray->direction.y) < 1e-6f) {
            return;
        }
        // With the centre at height 0.1, the eye at 0.5 and a direction of -0.2 in y, the level is
        // reached at 2. Zero or less means the crossing lies behind the eye, as when the pointer
        // is above the horizon.
        const float along = (selectionCentre.y - ray->origin.y) / ray->direction.y;
        if (along <= 0.0f) {
            return;
        }
        const Vec3 hit = ray->origin + ray->direction * along + cameraTile(track);
        // selectionCentre still holds its value from the press, since layoutToolbar leaves it
        // alone during a drag. The shift is therefore the whole way from the start, as applyDrag
        // expects, and not a step since the last frame.
        motion.shift = hit - selectionCentre;
    }
    BuildingEdits::applyDrag(track, activeTool, motion);
}

void GBuildingPlacementWidget::hover() {
    GMapProject& track = *project;
    // Cleared each frame before any early return, so at most one building is highlighted and none
    // stays lit once the pointer has left the view.
    BuildingEdits::clearHovered(track);
    const PointerModel& p = pointers();
    if (mode != PlacementMode::selectMode || toolDrag.held || placing.held || justSelected ||
        zoomSlider.dragging() || !rectContains(viewRect, p.mouseX, p.mouseY) ||
        (toolbarVisible && rectContains(toolbarRect, p.mouseX, p.mouseY))) {
        return;
    }
    if (const std::optional<ScreenRay> ray = rayUnder(p.mouseX, p.mouseY)) {
        const BuildingHit hit = pickBuilding(track, *ray);
        if (hit.index >= 0) {
            track.buildings[static_cast<std::size_t>(hit.index)]->hovered = true;
        }
    }
}

void GBuildingPlacementWidget::showPreview() {
    // While a placing is held, followPlacing looks after the preview, and the ghost must stay at
    // the spot pressed.
    if (placing.held) {
        return;
    }
    preview = false;
    const PointerModel& p = pointers();
    // The ghost shows only where a press would begin a placing, so the zoom band, the toolbar and
    // the time of any drag are left out.
    if (mode != PlacementMode::placeMode || zoomSlider.dragging() || toolDrag.held ||
        chosen() == nullptr || !rectContains(viewRect, p.mouseX, p.mouseY) ||
        p.mouseY < static_cast<float>(zoomSlider.bottom()) ||
        (toolbarVisible && rectContains(toolbarRect, p.mouseX, p.mouseY))) {
        return;
    }
    if (const std::optional<Vec3> ground = groundUnder(p.mouseX, p.mouseY)) {
        preview = true;
        previewPoint = *ground;
    }
}

void GBuildingPlacementWidget::followPlacing() {
    if (!placing.held) {
        return;
    }
    const PointerModel& p = pointers();
    const float x = p.pointerX[placing.heldPointer];
    const float y = p.pointerY[placing.heldPointer];
    // Pressing at 300 with a bearing of 90 and moving to 345 gives 135. It is written straight
    // into the defaults, so the next building starts with this bearing too.
    next.bearing = (x - placeStartX) + placeStartBearing;
    // Only the height follows the pointer; x and z stay where the press met the ground. Moving 50
    // units down from a height of 0.2 gives 0.15, then the track's limits apply.
    previewPoint.y = std::clamp(placeStartHeight - kLiftPerUnit * (y - placeStartY),
                                project->buildingMinHeight, project->buildingMaxHeight);
    preview = true;
}

bool GBuildingPlacementWidget::pointerDown(int pointer, int x, int y) {
    // The slider is asked before the view, which it overlaps, so dragging it cannot also select or
    // place a building.
    if (project == nullptr || zoomSlider.pointerDown(*project, pointer, x, y)) {
        return true;
    }
    GMapProject& track = *project;
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    if (rectContains(chooserRect, fx, fy)) {
        // Without a built vehicle there is nothing to choose: the press changes nothing.
        if (chooser.count() > 0) {
            // Choosing a model ends the editing of the old selection, so its highlight and toolbar
            // go before the page turns to placing.
            BuildingEdits::clearHovered(track);
            BuildingEdits::deselectAll(track);
            toolbarVisible = false;
            chooseEntry(chooser.entryAt(fx, fy));
            mode = PlacementMode::placeMode;
        }
    } else if (selectButton.containsPoint(x, y)) {
        mode = PlacementMode::selectMode;
    } else if (networkButton.containsPoint(x, y)) {
        mode = PlacementMode::networkMode;
    } else if (toolbarVisible && fx >= static_cast<float>(toolbarRect.left) &&
               fx <= static_cast<float>(toolbarRect.right) &&
               fy >= static_cast<float>(toolbarRect.top) &&
               fy <= static_cast<float>(toolbarRect.bottom)) {
        // Tested before the view because the toolbar floats over it; the other way round, a press
        // on a tool would reach the landscape underneath.
        pressToolbar(pointer, fx, fy);
    } else if (rectContains(viewRect, fx, fy)) {
        pressView(pointer, fx, fy);
    }
    return true;
}

void GBuildingPlacementWidget::pressView(int pointer, float x, float y) {
    GMapProject& track = *project;
    pressX = x;
    pressY = y;
    switch (mode) {
    case PlacementMode::selectMode: {
        const std::optional<ScreenRay> ray = rayUnder(x, y);
        const BuildingHit hit = ray ? pickBuilding(track, *ray) : BuildingHit{};
        if (hit.index >= 0) {
            const Vec3 tile = cameraTile(track);
            // The hit's offsets count from the camera's copy: with the camera on tile 2, an offset
            // of -1 selects the building on tile 1.
            BuildingEdits::selectAlone(track, hit.index, static_cast<int>(tile.x) + hit.offsetX,
                                       static_cast<int>(tile.z) + hit.offsetZ, next);
            // pointerUp brings up the toolbar for this selection, and hover stays off until then.
            justSelected = true;
        } else {
            BuildingEdits::deselectAll(track);
            toolbarVisible = false;
        }
        break;
    }
    case PlacementMode::placeMode: {
        if (chosen() == nullptr || !mayChange(track)) {
            break;
        }
        const std::optional<Vec3> ground = groundUnder(x, y);
        if (!ground) {
            break;
        }
        // Captured only after every check has passed, so a refused press leaves nothing for the
        // release to set down. From here on followPlacing turns and lifts the ghost from the
        // values saved below.
        placing.capture(pointer);
        placeStartX = x;
        placeStartY = y;
        previewPoint = *ground;
        placeStartHeight = ground->y;
        placeStartBearing = next.bearing;
        toolbarVisible = false;
        BuildingEdits::deselectAll(track);
        break;
    }
    case PlacementMode::networkMode:
        break;
    }
}

void GBuildingPlacementWidget::pressToolbar(int pointer, float x, float y) {
    GMapProject& track = *project;
    const int item = toolAt(x);
    if (item < 0 || !mayChange(track)) {
        return;
    }
    activeTool = toolItems[static_cast<std::size_t>(item)].tool;
    toolDrag.capture(pointer);
    pressX = x;
    pressY = y;
    dragMoved = false;
    // Taken before startDrag, because deleting removes the very buildings it is averaged from.
    selectionCentre = BuildingEdits::selectionCentre(track);
    if (activeTool == BuildingTool::moveTool || activeTool == BuildingTool::cloneTool) {
        selectionScreenX = x;
        selectionScreenY = y;
        // The distance between pointer and centre on the screen is kept for the drag: with a press
        // at 420 and the centre at 400, a pointer at 470 casts its ray through 450. The selection
        // thus does not jump to the pointer.
        showsAt(selectionCentre, selectionScreenX, selectionScreenY);
    }
    // The drag goes on even when some buildings could not be copied: the selected ones still move,
    // without leaving a copy behind.
    if (!BuildingEdits::startDrag(track, activeTool)) {
        tellTrackFull();
    }
    toolbarVisible = false;
    preview = false;
}

bool GBuildingPlacementWidget::pointerUp(int pointer, int, int) {
    // Told before the project is checked, so the slider hears of the release even when there is no
    // track.
    zoomSlider.pointerUp(pointer);
    if (project == nullptr) {
        return true;
    }
    GMapProject& track = *project;
    // The release of any pointer completes the selection; the toolbar waits for it so as not to
    // appear under the press itself.
    if (justSelected) {
        selectionCentre = BuildingEdits::selectionCentre(track);
        toolbarVisible = true;
        justSelected = false;
    }
    if (placing.release(pointer)) {
        placeBuilding();
    }
    if (toolDrag.release(pointer)) {
        // endDrag may still reset a pitch or twist, so it runs before the save. A gesture is saved
        // once, on release, rather than at each move.
        BuildingEdits::endDrag(track, activeTool, dragMoved, next);
        // After a deletion nothing is selected, so there is nothing for the toolbar to stand by.
        toolbarVisible = activeTool != BuildingTool::deleteTool;
        saveAfterGesture(track);
    }
    return true;
}

void GBuildingPlacementWidget::tellTrackFull() {
    // The message appears once; later refusals by the same widget pass silently.
    if (!overBudgetTold) {
        overBudgetTold = true;
        showMessageBox("Quillory", kFullSentence);
    }
}

void GBuildingPlacementWidget::placeBuilding() {
    GMapProject& track = *project;
    G3DModelProject* model = chosen();
    preview = false;
    // Asked again at the release, since the vehicle may have left the chooser while the pointer
    // was held.
    if (model == nullptr) {
        return;
    }
    // The track's room is checked at the release, just before the building is added, so the ghost
    // can be moved about on a full track too. A refusal changes and saves nothing.
    if (track.buildingCount() >= GMapProject::maxBuildings || !placementFits(track, *model)) {
        tellTrackFull();
        return;
    }
    // chosenEntry must match the current grid for the project index to be right; draw renews both
    // together. The building comes back as the only one selected, which is why the toolbar is
    // shown next.
    BuildingEdits::place(track, *model, chooser.projectIndex(chosenEntry), anchor, previewPoint,
                         next);
    toolbarVisible = true;
    // The toolbar now stays with this building, held at the view's edge if need be, until an arrow
    // key flies the camera again.
    keysUsed = false;
    saveAfterGesture(track);
}
