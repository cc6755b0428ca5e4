#include "track/GRoadEditorWidget.h"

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
// The controls stand in the band from the view's top to 60 below the page's top.
constexpr int kControlsBottom = 60;
// The road button stands this far left of the off-road button.
constexpr int kButtonGap = 17;
// The orange frame around the tool in use lies this far outside its button.
constexpr int kFrameOutset = 4;
constexpr Colour kBandColour{230, 230, 230, 20};

// Lays a button out at its icon's size, its right edge at `right`, centred in the band.
void placeButton(GIconButtonWidget& button, int right, int bandTop, int bandBottom) {
    const GIcon* icon = button.icons[0];
    const int width = icon != nullptr ? icon->width() : 0;
    const int height = icon != nullptr ? icon->height() : 0;
    const int top = (bandTop + bandBottom) / 2 - height / 2;
    button.layout(right - width, top, right, top + height);
}

} // namespace

GRoadEditorWidget::GRoadEditorWidget(ScreenHost& host_)
    : host(&host_), brush(kSmallestBrush, kLargestBrush, kStartBrush) {
    roadButton.setIcon(findIcon(kAtlas, "roadRegion"));
    offRoadButton.setIcon(findIcon(kAtlas, "offRoad"));
}

void GRoadEditorWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    viewRect = pageInnerRect(l, t, r, b);
    const int bandBottom = t + kControlsBottom;
    brush.layoutZoom(viewRect.left, viewRect.top, bandBottom);
    const int sizeLeft = viewRect.right - brush.size.width();
    brush.layoutSize(sizeLeft, viewRect.top, bandBottom);
    placeButton(offRoadButton, sizeLeft, viewRect.top, bandBottom);
    placeButton(roadButton, offRoadButton.left - kButtonGap, viewRect.top, bandBottom);
}

void GRoadEditorWidget::draw(float elapsed) {
    if (project == nullptr) {
        return;
    }
    GMapProject& track = *project;
    brush.follow(track, host->heldKeys(), elapsed);
    if (brush.showCursor(track, viewRect, brush.radius, true) == TrackBrush::Hover::overGround ||
        brush.stroking()) {
        currentCursor = tool == Tool::road ? &uiSkin().cursorRoad : &uiSkin().cursorOffRoad;
    }
    if (brush.stroking()) {
        applyBrush();
    }

    LandscapeFlags flags;
    flags.showCursor = !brush.stroking();
    flags.cursorRings = true;
    flags.showOffRoad = true;
    flags.showMask = true;
    // The landscape clears its whole rectangle: nothing needs drawing under it.
    track.landscape.drawLandscape(viewRect.left, viewRect.top, viewRect.right, viewRect.bottom,
                                  flags, 0);
    drawRectangle(viewRect.left, viewRect.top, viewRect.right, brush.zoom.bottom(), kBandColour);
    const GIconButtonWidget& inUse = tool == Tool::road ? roadButton : offRoadButton;
    const ViewportRect frame =
        grownRect({inUse.left, inUse.top, inUse.right, inUse.bottom}, kFrameOutset);
    drawPanelTinted(uiSkin().radius7, frame.left, frame.top, frame.right, frame.bottom,
                    kAccentOrange);
    roadButton.draw(elapsed);
    offRoadButton.draw(elapsed);
    brush.drawSliders(elapsed);
    drawPanel(uiSkin().sunk, viewRect.left, viewRect.top, viewRect.right, viewRect.bottom);
}

bool GRoadEditorWidget::pointerDown(int pointer, int x, int y) {
    if (project == nullptr || brush.pressSliders(*project, pointer, x, y)) {
        return true;
    }
    if (roadButton.containsPoint(x, y)) {
        tool = Tool::road;
    } else if (offRoadButton.containsPoint(x, y)) {
        tool = Tool::offRoad;
    } else if (rectContains(viewRect, static_cast<float>(x), static_cast<float>(y)) &&
               brush.startStroke(*project, pointer, x, y)) {
        applyBrush();
    }
    return true;
}

bool GRoadEditorWidget::pointerUp(int pointer, int, int) {
    if (brush.release(pointer)) {
        project->hasRecord = false;
        saveAfterGesture(*project);
    }
    return true;
}

void GRoadEditorWidget::applyBrush() {
    const std::optional<Vec3> point = brush.strokePoint(*project);
    if (!point) {
        return;
    }
    // A positive strength lowers the mask: off road pushes it below 0.
    const float strength = tool == Tool::offRoad ? kMaskStep : -kMaskStep;
    project->roadMask.raise(point->x, point->z, brush.radius, strength, true);
}
