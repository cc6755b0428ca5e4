#pragma once
// The sculpt editor's model page: the cut-out bug shown as a relief, mirrored front to back,
// turned with the arrow keys, and pushed and pulled with round brushes held down on it.
//
// Layout: the 3D view on the left; a column on the right holds the tools "up", "flatten" and
// "down" at its top with the brush-size slider below them, and the zoom slider in its middle.
//
// Rules:
//   - A press in the view starts a stroke, even off the picture; while it is held the tool acts
//     at the pointer every frame, so a held brush keeps raising or lowering. "up" pushes the
//     heights towards the viewer's side (-z), "down" the other way, "flatten" draws them
//     towards their mean; every height stays within the sculpture's limits.
//   - The end of a stroke saves the relief; letting go of the zoom slider, or of the last held
//     arrow key, saves the camera. Every save goes through saveAfterGesture (a failure is told
//     once).
//   - While `opening` is set the editor flies the model over the page: the page draws its panels
//     but not the relief, and takes no stroke.
//
// Built once with the editor; the tool and the brush size stay for the whole run, whatever
// sculpture is open. The relief mesh belongs to the application.

#include "sculpt/GSculptProject.h"
#include "ui/GThumbnailBarWidget.h"
#include "ui/GWidget.h"
#include "ui/PointerCapture.h"
#include "ui/QuadBatch.h"
#include "ui/RangeSlider.h"
#include "vehicle/ModelView.h"
#include "vehicle/OrbitKeys.h"
#include "vehicle/ViewProjection.h"

class GIcon;
class ReliefMesh;
class ScreenHost;

class GSculptModelWidget : public GWidget {
public:
    static constexpr float kNearestZoom = 0.05f;
    static constexpr float kFarthestZoom = 2.5f;
    static constexpr float kSmallestBrush = 0.01f;
    static constexpr float kLargestBrush = 0.3f;
    static constexpr float kBrushKnobStart = 0.155f; // where the knob shows before a first drag
    static constexpr float kStartBrushRadius = 0.1f;
    static constexpr int kToolBarHeight = 54;

    explicit GSculptModelWidget(ScreenHost& host);

    // The sculpture shown and the relief mesh that draws it; either may be null (nothing shown).
    void setProject(GSculptProject* sculpture, ReliefMesh* mesh);
    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;
    bool pointerMove(int pointer, int x, int y) override;
    bool pointerUp(int pointer, int x, int y) override;

    // Where the page shows the model, and the camera it shows it with: the ends of the editor's
    // flights to and from this page.
    const ViewportRect& modelRect() const { return viewRect; }
    static ModelCameraMode cameraMode() { return ModelCameraMode::orbit; }
    // The picture-plane point under a logical position, seen by the view as last drawn.
    PicturePlanePick pickAt(float x, float y) const;

    ScreenHost* host;
    GSculptProject* project = nullptr;     // the sculpture shown
    ReliefMesh* relief = nullptr;          // the application's relief mesh
    RangeSlider zoomSlider;                // half the orbit distance
    RangeSlider brushSlider;               // brushRadius
    float brushRadius = kStartBrushRadius; // model units: the picture spans 0..1
    GThumbnailBarWidget toolBar;           // "up", "flatten", "down"
    SculptTool tool = SculptTool::up;
    PointerCapture stroke; // the press that sculpts
    OrbitKeys orbitKeys;
    bool opening = false;    // the editor is flying the model over the page
    ViewportRect areaRect;   // the page inside its margins
    ViewportRect columnRect; // the tools and sliders on the right
    ViewportRect viewRect;   // the 3D view, left of the column

private:
    // The tool once at the logical position; a position off the picture changes nothing.
    void applyToolAt(float x, float y);
    // Camera, projection and the relief's own matrix for this frame.
    void placeCamera();
    void drawRelief();
    // The brush ring around the point under the mouse, and the tool's mouse cursor.
    void drawBrushCursor();

    const GIcon* brushIcon = nullptr; // "circle"
    ViewProjection reliefView;        // the frame's camera, with the relief centred
};
