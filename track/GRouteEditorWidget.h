#pragma once
// The track editor's route page: the child places the race's START, up to nine numbered
// checkpoints and the FINISH on the landscape. A row of labels along the view's top picks the
// entry; a click on the landscape places the picked entry there (the press can drag it into
// place), and the next unplaced entry is picked for the next click. Dragging a placed label
// moves it; dragging the edge of its ring sets how close a vehicle must come.
//
// Rules:
//   - A click on the landscape places only an entry that is picked and not yet placed: with a
//     placed entry picked it does nothing, so no point moves by accident.
//   - When a move ends, the entry after it is picked if it is still to place, else none.
//   - Moving an entry clears the track's best lap (the route changed); resizing a ring keeps
//     it. Both save the track when the pointer is let go; a failed save is told once.
//   - Rings stay 0.02 ... 0.48 in radius.
//   - Placing and hovering aim 7 units above the pointer, so the finger does not hide the
//     label being placed.
//
// Built once with the editor. The picked entry lives in the track, so it is kept when the
// child leaves the page and comes back.

#include "gfx/Vec3.h"
#include "track/GCheckPointButtonWidget.h"
#include "track/GMapProject.h"
#include "track/GTrackPageWidget.h"
#include "track/TrackZoomSlider.h"
#include "ui/PointerCapture.h"

#include <array>

class ScreenHost;

class GRouteEditorWidget : public GTrackPageWidget {
public:
    static constexpr float kMinRadius = 0.02f;
    static constexpr float kMaxRadius = 0.48f;
    static constexpr int kPlaceOffsetX = 0;
    static constexpr int kPlaceOffsetY = 7;

    explicit GRouteEditorWidget(ScreenHost& host);

    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;
    bool pointerUp(int pointer, int x, int y) override;
    ViewportRect trackViewRect() const override { return viewRect; }

    ScreenHost* host;
    std::array<GCheckPointButtonWidget, GMapProject::routeCount> routeButtons; // per entry
    TrackZoomSlider zoom;
    PointerCapture moving;   // a placed entry follows this pointer ...
    int movingIndex = -1;    // ... and this is the entry
    PointerCapture resizing; // a ring follows this pointer ...
    int resizeIndex = -1;    // ... the ring of this entry ...
    Vec3 ringCentre;         // ... centred here, on the copy that was grabbed
    ViewportRect viewRect;   // the 3D view

private:
    // Where the mouse points at the route, when nothing is dragged.
    void hover();
    void followDrags();
    // The landscape under a pointer position, aimed above it as placing is.
    std::optional<Vec3> placeUnder(float x, float y);
};
