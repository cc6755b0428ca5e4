#pragma once
// The sculpt editor's silhouette page: the coloured-in bug cut out of its paper. Every texel whose
// red lies below the threshold belongs to the bug; the paper (and pure red or yellow colouring)
// is left out. The cut-out is the relief mesh itself, seen straight from the front, so a new
// threshold shows at once here and on the model page.
//
// Layout: the view on the left; on the right a column with, from the top, the threshold slider,
// two icon buttons (region and paper) and a third slider, and at its bottom the zoom slider above
// a square pan pad. The two buttons and the third slider are drawn but take no press yet.
//
// Rules:
//   - The threshold slider runs from 0 (nothing is cut out) to 1 (every texel that is not pure
//     white paper in red); the zoom slider from 4 model units wide at its left end to kClosest
//     at its right, never a window of no width.
//   - Both sliders show 0.5 and 2 until first moved; the first press sets the sculpture's value
//     from the pointer. Releasing a slider or the pan pad saves through saveAfterGesture.
//   - Dragging on the pan pad moves the view's centre (the sculpture's savedTarget) with the
//     pointer, a screen's width or height (the smaller) to the zoom's width.
//
// Built once with the editor; its own state is the shown slider values and the drags.

#include "gfx/Matrix4.h"
#include "gfx/Vec3.h"
#include "ui/GIconButtonWidget.h"
#include "ui/GWidget.h"
#include "ui/PointerCapture.h"
#include "ui/QuadBatch.h"
#include "ui/RangeSlider.h"

class GIcon;
class GSculptProject;
class ReliefMesh;
class ScreenHost;

class GSculptSilhouetteWidget : public GWidget {
public:
    static constexpr float kWidest = 4.0f;   // the zoom slider's left end
    static constexpr float kClosest = 0.05f; // its right end
    static constexpr float kZoomAtFirst = 2.0f;
    static constexpr float kThresholdAtFirst = 0.5f;

    explicit GSculptSilhouetteWidget(ScreenHost& host);

    void setProject(GSculptProject* sculpture, ReliefMesh* relief);
    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;
    bool pointerUp(int pointer, int x, int y) override;

    // The view's camera for the sculpture as it stands: from +z onto the middle of the picture,
    // an orthographic window as wide as the zoom and centred on the pan.
    Matrix4 viewMatrix() const;
    Matrix4 projectionMatrix() const;

    ScreenHost* host;
    GSculptProject* project = nullptr;
    ReliefMesh* mesh = nullptr;
    bool opening = false; // the picture flies over the page: the view waits
    RangeSlider thresholdSlider;
    RangeSlider spareSlider;
    RangeSlider zoomSlider;
    GIconButtonWidget regionButton; // "roadRegion"
    GIconButtonWidget paperButton;  // "offRoad"
    float thresholdShown = kThresholdAtFirst;
    float zoomShown = kZoomAtFirst;
    ViewportRect innerRect;  // the page inside its frame
    ViewportRect viewRect;   // the cut-out
    ViewportRect columnRect; // the right-hand column
    ViewportRect panPadRect; // a square as wide as the column, at its bottom
    PointerCapture panDrag;
    int panPressX = 0;
    int panPressY = 0;
    Vec3 panStart; // the sculpture's savedTarget at the press

private:
    void followDrags();
    void drawColumn(float elapsed);
    void drawRelief();

    const GIcon* circle;
    const GIcon* crosshair;
};
