#pragma once
// The outline editor, the vehicle editor's second page, on which a child turns the drawing of a
// vehicle into a 3D model. Four views of the model fill the page: the turning perspective view
// (top left), the top view (top right), the front view (bottom left) and the side view (bottom
// right), with the tool buttons in a column on the left and the zoom slider in one on the right.
// The drawing lies in the side view's plane, so points and triangles are placed over it there;
// the top and front views push points in depth. Only the half with z >= 0 is edited: the other
// half is its mirror image.
//
// Tools:
//   - arrow: a press selects the points under it (or splits the edge under it, with the new
//     point selected) and drags the selection: across the drawing in the side view, in depth
//     only in the top and front views;
//   - triangle: each click in the side view places a new point or chooses one already there;
//     moving the mouse up or down with the button held sets the depth. The third point makes
//     a triangle, and every point after that one more, from the edge of the last triangle on
//     the side of its newest point where the mouse went;
//   - delete: a click on a triangle removes it, with any point no triangle uses any more.
//
// Rules:
//   - Every finished gesture (a release, a button, a deletion, letting go of the arrow keys) is
//     saved at once through saveAfterGesture.
//   - No point ever gets a depth below 0.
//   - The mesh limits (65536 points, 65536 triangles a group) are never passed: at the limit a
//     new point is refused, and over the side view the cursor says so ("crossHairNoDot").
//   - The points of the triangle being built, the one placed last among them, are never offered
//     as the existing point at the chosen depth, so a point is never joined to itself; a click
//     on one of them adds nothing.
//   - The editor's pan is the project's savedTarget and its zoom half the project's distance.
//   - The scratch arrays for the largest model are allocated once, with the page: no frame
//     allocates.
//
// Built once with the vehicle editor and kept for the whole run; setProject hands it a vehicle,
// empties the strip and ends every drag. The tool stays chosen from vehicle to vehicle.

#include "gfx/Vec3.h"
#include "ui/GIconButtonWidget.h"
#include "ui/GWidget.h"
#include "ui/PointerCapture.h"
#include "ui/QuadBatch.h"
#include "vehicle/G3DModelViewWidget.h"
#include "vehicle/MeshEdges.h"
#include "vehicle/ModelZoomSlider.h"
#include "vehicle/OrbitKeys.h"
#include "vehicle/OutlineStrip.h"

#include <vector>

class G3DModelProject;
class ScreenHost;
struct Cursor;

// The outline editor's tools; the numbers are their names in the editor's documents.
enum class OutlineTool {
    arrow = 0,    // select, drag, split edges
    triangle = 1, // place points and build triangles
    points = 2,   // never offered: its button is not shown
    remove = 3,   // delete triangles
};

class G3DModelOrthographicWidget : public GWidget {
public:
    static constexpr int kColumnWidth = 60;        // the button column and the slider column
    static constexpr float kEdgeThreshold = 3.0f;  // units from an edge that still pick it
    static constexpr float kStripThreshold = 3.0f; // units the pointer moves before the strip
                                                   // chooses its edge
    static constexpr float kDepthPickUnits = 8.0f; // the depth tolerance, in side-view units

    explicit G3DModelOrthographicWidget(ScreenHost& host);

    // Hands the page a vehicle: the strip is emptied, drags end, nothing is highlighted.
    void setProject(G3DModelProject* model);
    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;
    bool pointerUp(int pointer, int x, int y) override;

    void chooseTool(OutlineTool chosen);
    // Where the model is shown for the flights to and from this page: the perspective view, or
    // the side view while the model has no triangle (the perspective view hides the drawing).
    ViewportRect flightRect() const;
    // The four views together.
    const ViewportRect& gridRect() const { return viewArea; }
    // Whether a press of the triangle tool may place a new point now.
    bool canPlacePoint() const;
    // Whether anything is being dragged (a point, the selection, a pan or the slider).
    bool dragging() const;
    // The view under the point, or none.
    G3DModelViewWidget* viewAt(int x, int y);

    ScreenHost* host;
    G3DModelProject* project = nullptr; // the vehicle being edited
    OutlineTool tool = OutlineTool::arrow;
    bool opening = false;     // the model flies over the page: its views are covered
    bool toolsHidden = false; // ... on its way to the 3D page, which has no tools
    G3DModelViewWidget topView;
    G3DModelViewWidget frontView;
    G3DModelViewWidget sideView;
    G3DModelViewWidget perspectiveView;
    ModelZoomSlider zoomSlider;
    GIconButtonWidget arrowButton;
    GIconButtonWidget triangleButton;
    GIconButtonWidget pointsButton; // never laid out or shown
    GIconButtonWidget deleteButton;
    ViewportRect buttonColumn;
    ViewportRect sliderColumn;
    ViewportRect viewArea; // the four views and the dividers between them
    int centreX = 0;       // the dividers' column and row
    int centreY = 0;

    // The triangle tool.
    OutlineStrip strip;
    int hoverVertex = -1;         // the point a click would choose, -1 for none
    Vec3 pointerPoint;            // where a click would place its point
    Vec3 lastPlacedPoint;         // where the tool last placed or chose a point
    PointerCapture pointDrag;     // a press held to set the depth
    Point2 pointPress;            // where it was pressed
    float pointStartDepth = 0.0f; // the depth then
    Point2 lastPress;             // of the last point press, for the strip's edge choice
    Vec3 hoverPoint;              // under the pointer in the side view
    bool hoverPointShown = false; // the crosshair through it is drawn
    // The arrow tool.
    PointerCapture selectionDrag;
    Point2 selectionPress;
    G3DModelViewWidget* selectionView = nullptr; // where the drag began
    std::vector<Vec3> savedPositions;            // every point's place when the drag began
    bool splitShown = false;                     // an edge under the pointer would be split
    Vec3 splitPoint;
    // The delete tool.
    bool deleteHoverShown = false; // a triangle under the pointer is drawn red
    int deleteGroup = -1;
    int deleteTriangle = -1;
    // Shared by the views while they draw: the screen positions of selected points, drawn last.
    std::vector<Point2> selectedMarks;
    int selectedMarkCount = 0;
    // ... and the edges of the model's triangles, each once, gathered before the views draw.
    MeshEdges edges;
    OrbitKeys orbitKeys;

private:
    void layoutButtons();
    void showToolIcons();
    void pressArrow(G3DModelViewWidget& view, int pointer, float x, float y);
    void pressTriangle(int pointer, float x, float y);
    void pressDelete(G3DModelViewWidget& view, float x, float y);
    // The triangle tool's release: the point is placed or chosen, and the strip moves on.
    void placePoint();
    // Every frame: drags follow the pointer, hovering shows what a press would do.
    void followDrags();
    void followPointDrag();
    void followSelectionDrag();
    void hover();
    void chooseStripEdge(float x, float y);
    void clearHighlights();
    const Cursor* chosenCursor();
    float depthTolerance() const;
    float zoom() const;
};
