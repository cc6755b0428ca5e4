#pragma once
// One of the outline editor's four views of the vehicle: the side view (looking along -z, the
// drawing's own plane), the top view (looking down), the front view (looking along +x) or the
// turning perspective view. A view draws the model and, over it, the lines, point markers,
// crosshairs and pan handle of the editor's state, and answers the editor's questions about what
// lies under the pointer. The three flat views pan with a hand handle in the corner that faces
// the middle of the editor; the perspective view has none.
//
// Rules:
//   - A flat view shows `zoom` model units across its width, centred on the editor's pan; its
//     camera is rebuilt from the pan and zoom before every question and every drawing.
//   - The perspective view answers with the camera it last drew with.
//   - A point is under the pointer when its screen position lies within 4 units of it in both
//     directions.
//   - Questions change nothing; the editor keeps what they find.
//   - What the renderer would draw for nothing is left out: a marker that the same marker drawn
//     later at its spot covers, a point's icon under its selection ring, and an edge short
//     enough to lie wholly under the markers of its two ends.
//
// Built once with the editor and kept; the screen-position scratch and the repeated-icon flags
// hold an entry for every vertex a model may have, allocated once.

#include "gfx/Vec3.h"
#include "ui/GWidget.h"
#include "ui/PointerCapture.h"
#include "ui/QuadBatch.h"
#include "vehicle/MarkerSpots.h"
#include "vehicle/ViewProjection.h"

#include <vector>

class G3DModelOrthographicWidget;
class G3DModelProject;
class GIcon;
class OutlineStrip;
struct TrianglePick;

// What each view looks along; the numbers are the views' names in the editor's documents.
enum class OutlineViewKind {
    front = 0,       // along +x: z across, y up
    top = 1,         // along -y: x across, z down the screen
    side = 2,        // along -z: x across, y up; the drawing's plane
    perspective = 3, // the vehicle's own orbit camera
};

// The edge of a triangle nearest to the pointer, and the point on it there.
struct EdgePick {
    bool found = false;
    int a = -1;
    int b = -1;
    Vec3 point;
};

class G3DModelViewWidget : public GWidget {
public:
    static constexpr int kHandleWidth = 28;
    static constexpr int kHandleHeight = 32;
    static constexpr int kPickRadius = 4; // half the side of the square a point is picked in

    G3DModelViewWidget(G3DModelOrthographicWidget& owner, OutlineViewKind kind, Vec3 viewDirection,
                       Vec3 up, bool handleRight, bool handleTop);

    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;
    // A press on the pan handle starts panning; false for a press elsewhere.
    bool pointerDown(int pointer, int x, int y) override;
    // Ends the pan of that pointer; true when it did.
    bool pointerUp(int pointer, int x, int y) override;

    bool flat() const { return kind != OutlineViewKind::perspective; }
    bool panHandleContains(int x, int y) const;
    bool panning() const { return panDrag.held; }

    // The flat view's camera from the editor's pan and zoom.
    void setOrthographic();
    // The camera the view answers with: rebuilt for a flat view, as last drawn otherwise.
    const ViewProjection& camera();
    // The model point under the pointer on the view's near plane, with the depth of the point
    // placed last.
    Vec3 unprojectPointer(float x, float y);
    // The point under the pointer with the smallest z, or -1.
    int pickNearestVertex(float x, float y);
    // The point under the pointer whose |z - depth| is the smallest and below `tolerance`,
    // leaving out the strip's own points (the one placed last among them); -1 for none.
    int pickVertexAtDepth(float x, float y, float depth, float tolerance,
                          const OutlineStrip& leftOut);
    // Highlights every point under the pointer and no other; whether any was.
    bool highlightUnderPointer(float x, float y);
    // Whether a selected point lies under the pointer.
    bool selectedUnderPointer(float x, float y);
    // Selects every point under the pointer and no other; how many.
    int selectUnderPointer(float x, float y);
    // The triangle edge nearest to the pointer on screen, found when nearer than `threshold`.
    EdgePick pickEdge(float x, float y, float threshold);
    // The nearest triangle along the pointer's ray; with `mirror` the mirrored half counts too.
    TrianglePick pickTriangleAt(float x, float y, bool mirror);

    G3DModelOrthographicWidget* owner;
    OutlineViewKind kind;
    Vec3 viewDirection; // the eye looks along it at the pan
    Vec3 up;
    bool handleRight; // the pan handle's corner
    bool handleTop;
    ViewportRect handleRect;
    PointerCapture panDrag;
    Point2 panPress;                  // where the pan began
    Vec3 panStart;                    // the pan then
    ViewProjection projection;        // the camera of the last drawing or question
    std::vector<Point2> screenPoints; // of every vertex, refilled for each question and drawing
    MarkerSpots markerSpots;          // where this frame's markers are, so that each is drawn once
    std::vector<bool> repeatedIcon;   // of every vertex: a later point's icon covers its own
    const GIcon* pointIcon;
    const GIcon* handIcon;
    const GIcon* pointOutline;
    const GIcon* pointCentre;
    const GIcon* pointCircleHighlight;

private:
    G3DModelProject& model() const;
    // Refills screenPoints through the camera; how many.
    int projectVertices();
    // Whether a vertex's screen position lies within the pick square around the pointer.
    bool underPointer(int vertex, float x, float y) const;
    // Drawing, in order: the model (and the triangle being built), then everything 2D over it.
    void drawModel();
    void drawOverlay();
    void drawEdges();
    void drawPointMarkers();
    // A selected point's ring (with the arrow) covers its icon.
    bool ringed(std::uint8_t flags) const;
    // Whether the point shows the plain point icon: in a flat view, in use, and neither one of
    // the strip's points nor ringed.
    bool showsPointIcon(int vertex) const;
    // Marks the icons that a later point's icon at the same spot covers: the marker drawn last
    // at a spot is the one kept, so that markers still lie over each other as they come.
    void findRepeatedIcons();
    void drawCrosshairs();
    void drawStripLines();
    void drawBehindShade();
    void ringMarker(Point2 at, Colour outline, Colour centre);
    void followPan();
};
