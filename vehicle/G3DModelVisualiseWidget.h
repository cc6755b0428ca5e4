#pragma once
// The vehicle editor's 3D page: the finished model shown large, turned with the arrow keys,
// with the zoom slider in the column on the right (the column on the left stays empty, so that
// the model stands in the middle of the page).
//
// Rules:
//   - The new camera angles are saved when the child lets go of the arrow keys, and the zoom
//     when the slider is let go, through saveAfterGesture.
//   - The drawing shows as a flat card only while the model has no triangle.
//
// Built once with the editor; its own state is the slider drag and the held keys.

#include "ui/GWidget.h"
#include "ui/QuadBatch.h"
#include "vehicle/ModelZoomSlider.h"
#include "vehicle/OrbitKeys.h"

class G3DModelProject;
class ScreenHost;

class G3DModelVisualiseWidget : public GWidget {
public:
    static constexpr int kColumnWidth = 60;

    explicit G3DModelVisualiseWidget(ScreenHost& host);

    void setProject(G3DModelProject* model);
    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;
    bool pointerUp(int pointer, int x, int y) override;

    ScreenHost* host;
    G3DModelProject* project = nullptr; // the vehicle shown
    ModelZoomSlider zoomSlider;
    ViewportRect areaRect;        // the page inside its frame
    ViewportRect leftColumnRect;  // empty
    ViewportRect rightColumnRect; // the zoom slider
    ViewportRect viewRect;        // the model, between the columns
    OrbitKeys orbitKeys;
};
