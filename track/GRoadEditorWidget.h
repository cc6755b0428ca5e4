#pragma once
// The track editor's road page: the child marks which parts of the landscape are road and which
// are off road, where the vehicles are slowed down. A round brush paints the road mask (>= 0 on
// the road, < 0 off it) over the 3D view, which shows the mask as a colour wash and hatches the
// ground off the road, both following the brush as it moves. A new track is road everywhere,
// so the child mostly paints the off-road ground.
//
// Along the view's top: the zoom slider at the left; at the right the road and off-road
// buttons, the one in use framed in orange, and the brush-size slider.
//
// Rules:
//   - Each frame of a stroke moves the mask by 0.004 at the brush's centre (not scaled by
//     time), down off road and up on the road, within -0.01 ... 0.01: a few frames turn full
//     road into full off road.
//   - A finished stroke clears the track's best lap (it was driven on another road) and saves
//     the track; a failed save keeps the stroke on screen and is told once.
//
// Built once with the editor; the tool and the brush size stay for the whole run.

#include "track/GTrackPageWidget.h"
#include "track/TrackBrush.h"
#include "ui/GIconButtonWidget.h"

class ScreenHost;

class GRoadEditorWidget : public GTrackPageWidget {
public:
    enum class Tool { road, offRoad };

    static constexpr float kSmallestBrush = 0.03f;
    static constexpr float kLargestBrush = 0.1f;
    static constexpr float kStartBrush = 0.065f;
    static constexpr float kMaskStep = 0.004f; // per frame of a stroke, at the centre

    explicit GRoadEditorWidget(ScreenHost& host);

    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;
    bool pointerUp(int pointer, int x, int y) override;
    ViewportRect trackViewRect() const override { return viewRect; }

    ScreenHost* host;
    GIconButtonWidget roadButton;    // "roadRegion"
    GIconButtonWidget offRoadButton; // "offRoad"
    Tool tool = Tool::offRoad;
    TrackBrush brush;
    ViewportRect viewRect; // the 3D view

private:
    // Paints the mask once under the stroke's pointer.
    void applyBrush();
};
