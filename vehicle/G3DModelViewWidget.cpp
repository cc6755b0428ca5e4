/*
 * Draws one view of the outline editor and answers what lies under the pointer in it. A frame
 * applies a held pan, draws the mesh, then lays edges, markers, crosshairs and strip lines over
 * it. Tool, strip and marks live in the owning editor, vertex flags and pan in the project, so the
 * views share them. Overlay and picks read screenPoints, which projectVertices must fill first.
 * The flat views derive their camera afresh from pan and zoom; the perspective view reuses the one
 * its last drawModel stored.
 */
#include "vehicle/G3DModelViewWidget.h"

#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/PointerModel.h"
#include "ui/Rectangles.h"
#include "ui/RenderStateGuard.h"
#include "ui/ViewportClip.h"
#include "vehicle/G3DModelOrthographicWidget.h"
#include "vehicle/G3DModelProject.h"
#include "vehicle/ModelZoomSlider.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <span>

namespace {

constexpr const char* kAtlas = "Marrowby_RGBA";

// The flat views see everything within this far of the pan, in front of it and behind it.
constexpr float kFlatDepthRange = 10.0f;

// The mesh shows the drawing through it in the flat views; the perspective view is opaque.
constexpr int kFlatMeshAlpha = 200;
// The side view sees the mirrored half exactly behind the stored one: it draws the stored half
// once in the alpha that two layers of kFlatMeshAlpha add up to, the same picture for half the
// triangles.
constexpr int kSideMeshAlpha = 255 - ((255 - kFlatMeshAlpha) * (255 - kFlatMeshAlpha) + 127) / 255;
constexpr float kFlatCardFade = 0.6f;
constexpr int kPreviewAlpha = 200; // the triangle being built

// Markers: the point icon is drawn this far up and left of the point; the highlight circle, the
// ring's outline and its centre likewise.
constexpr int kIconOffset = 3;
constexpr int kHighlightOffset = 5;
constexpr int kOutlineOffset = 3;
constexpr int kCentreOffset = 2;

// A Colour's fourth number is transparency: the markers' 0 is opaque and kNoOutline's 255 leaves
// nothing to see, so 160 gives a faint edge.
constexpr Colour kEdgeColour{0, 0, 0, 160};
constexpr float kLineHalfWidth = 1.0f;
// A point's marker is an opaque disc of radius 3 around the point, give or take the unit it is
// rounded to: an edge between two markers no longer than this lies wholly under them, line
// width and all, and is not drawn.
constexpr float kHiddenEdgeLength = 2.0f;
constexpr Colour kStripLineColour{250, 50, 0, 150};
constexpr Colour kCrosshairColour{0, 0, 0, 240};
constexpr Colour kBehindShade{0, 0, 0, 245}; // the half of space with z < 0
constexpr Colour kHandColour{255, 255, 255, 210};
constexpr Colour kMarkerOutline{0, 0, 0, 0};
constexpr Colour kNoOutline{0, 0, 0, 255};
constexpr Colour kSplitColour{255, 200, 0, 0};
constexpr Colour kSelectedColour{0, 255, 0, 0};
constexpr Colour kTriangleHoverColour{200, 0, 0, 0};
constexpr Colour kDeleteHoverColour{255, 0, 0, 0};
// The strip's slots: the first red, the second green, the third blue.
constexpr Colour kSlotColours[3] = {{255, 0, 0, 0}, {0, 255, 0, 0}, {100, 100, 255, 0}};

// The batch takes a line only while it has room; a model's outline may need several batches.
void addLine(Colour colour, Point2 a, Point2 b) {
    if (!quadBatch().hasRoom(6, 4)) {
        flushBatch();
    }
    addLine2D(colour, a.x, a.y, b.x, b.y, kLineHalfWidth);
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. Markers and the spots they claim
// must both go through this, or a marker could be taken for covered while lying a unit off.
int toInt(float v) {
    return static_cast<int>(std::lround(v));
}

} // namespace

// The point arrays get room for the largest model at once, so they can be indexed by vertex
// without growing.
G3DModelViewWidget::G3DModelViewWidget(G3DModelOrthographicWidget& owner_, OutlineViewKind kind_,
                                       Vec3 viewDirection_, Vec3 up_, bool handleRight_,
                                       bool handleTop_)
    : owner(&owner_), kind(kind_), viewDirection(viewDirection_), up(up_),
      handleRight(handleRight_), handleTop(handleTop_),
      screenPoints(static_cast<std::size_t>(G3DModelProject::kMaxVertices)),
      repeatedIcon(static_cast<std::size_t>(G3DModelProject::kMaxVertices)),
      pointIcon(findIcon(kAtlas, "pointIcon")), handIcon(findIcon(kAtlas, "hand")),
      pointOutline(findIcon(kAtlas, "pointOutline")), pointCentre(findIcon(kAtlas, "pointCentre")),
      pointCircleHighlight(findIcon(kAtlas, "pointCircleHighlight")) {}

// Needs an open project: draw and pointerDown test for one first, the pick methods leave that to
// their caller.
G3DModelProject& G3DModelViewWidget::model() const {
    return *owner->project;
}

void G3DModelViewWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    markerSpots.cover({l, t, r, b});
    const int x = handleRight ? r - kHandleWidth : l;
    const int y = handleTop ? t : b - kHandleHeight;
    handleRect = flat() ? ViewportRect{x, y, x + kHandleWidth, y + kHandleHeight} : ViewportRect{};
}

bool G3DModelViewWidget::panHandleContains(int x, int y) const {
    return flat() && rectContains(handleRect, static_cast<float>(x), static_cast<float>(y));
}

bool G3DModelViewWidget::pointerDown(int pointer, int x, int y) {
    if (owner->project == nullptr || !panHandleContains(x, y)) {
        return false;
    }
    panDrag.capture(pointer);
    panPress = {static_cast<float>(x), static_cast<float>(y)};
    // Each frame works the pan out from this start and the press point instead of adding up steps,
    // so rounding does not build up and bringing the pointer back brings the view back.
    panStart = model().savedTarget;
    return true;
}

bool G3DModelViewWidget::pointerUp(int pointer, int, int) {
    return panDrag.release(pointer);
}

// Moves the pan so that the model follows the pointer. With 0.8 units across a view 400 wide, k is
// 0.002, and dragging 50 to the right in the side view lowers pan.x by 0.1.
void G3DModelViewWidget::followPan() {
    if (!panDrag.held) {
        return;
    }
    const PointerModel& pointer = pointers();
    // Model units per screen unit: the view shows `zoom` units across its width.
    const float k = modelZoom(model()) / static_cast<float>(std::max(1, width()));
    const float dx = (pointer.pointerX[panDrag.heldPointer] - panPress.x) * k;
    const float dy = (pointer.pointerY[panDrag.heldPointer] - panPress.y) * k;
    Vec3 pan = panStart;
    // Model y grows up the screen while the pointer's y grows down it, hence the plus; x and z
    // grow along with the screen direction they are shown on, hence the minus. The axis along the
    // line of sight keeps its value.
    switch (kind) {
    case OutlineViewKind::side:
        pan.x = panStart.x - dx;
        pan.y = panStart.y + dy;
        break;
    case OutlineViewKind::top:
        pan.x = panStart.x - dx;
        pan.z = panStart.z - dy;
        break;
    case OutlineViewKind::front:
        pan.y = panStart.y + dy;
        pan.z = panStart.z - dx;
        break;
    case OutlineViewKind::perspective:
        break;
    }
    model().savedTarget = pan;
}

void G3DModelViewWidget::setOrthographic() {
    const Vec3 pan = model().savedTarget;
    Matrix4 look = identityMatrix();
    lookAt(look, pan - viewDirection, pan, up);
    // A view not laid out yet may have no size; the 1 keeps the division below finite.
    const float w = static_cast<float>(std::max(1, width()));
    const float h = static_cast<float>(std::max(1, height()));
    const float halfWidth = modelZoom(model()) / 2.0f;
    // Height follows the view's shape so that a unit is as long upwards as across: a 400 x 200
    // view at zoom 1 shows 1 by 0.5 units.
    const float halfHeight = halfWidth * h / w;
    projection.set(
        look,
        ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, -kFlatDepthRange, kFlatDepthRange),
        {left, top, right, bottom});
}

// Rebuilding on every call lets a pick see a pan or zoom changed since the last frame. Perspective
// picks match the picture last drawn, so one must have been drawn before.
const ViewProjection& G3DModelViewWidget::camera() {
    if (flat()) {
        setOrthographic();
    }
    return projection;
}

// Projects unused vertices too, so that screenPoints shares its index with vertices and
// vertexFlags; the pointer test filters by kInUse later.
int G3DModelViewWidget::projectVertices() {
    const ViewProjection& view = camera();
    const G3DModelProject& m = model();
    for (int i = 0; i < m.vertexCount; ++i) {
        screenPoints[static_cast<std::size_t>(i)] =
            view.toScreen(m.vertices[static_cast<std::size_t>(i)]);
    }
    return m.vertexCount;
}

// The target is a square reaching kPickRadius to each side, borders included.
bool G3DModelViewWidget::underPointer(int vertex, float x, float y) const {
    const Point2& p = screenPoints[static_cast<std::size_t>(vertex)];
    return std::fabs(p.x - x) <= kPickRadius && std::fabs(p.y - y) <= kPickRadius &&
           (model().vertexFlags[static_cast<std::size_t>(vertex)] & G3DModelProject::kInUse) != 0;
}

Vec3 G3DModelViewWidget::unprojectPointer(float x, float y) {
    // Depth 0 merely picks some point on the line of sight: the side view looks along z, so there
    // any depth gives the same x and y, and z comes from the point placed last.
    Vec3 point = camera().toModel(x, y, 0.0f);
    point.z = owner->lastPlacedPoint.z;
    return point;
}

int G3DModelViewWidget::pickNearestVertex(float x, float y) {
    const int n = projectVertices();
    int best = -1;
    // Among the vertices under the pointer the smallest z wins, not the shortest distance on the
    // screen: of z 0.3 and 0.1 the second is taken. Equal z keeps the lower index, and -1 means
    // none.
    for (int i = 0; i < n; ++i) {
        if (underPointer(i, x, y) &&
            (best < 0 || model().vertices[static_cast<std::size_t>(i)].z <
                             model().vertices[static_cast<std::size_t>(best)].z)) {
            best = i;
        }
    }
    return best;
}

int G3DModelViewWidget::pickVertexAtDepth(float x, float y, float depth, float tolerance,
                                          const OutlineStrip& leftOut) {
    const int n = projectVertices();
    int best = -1;
    // Starting from the tolerance makes it an exclusive limit: for depth 0.2 and tolerance 0.05 a
    // vertex at z 0.22 qualifies and one at 0.3 does not. Each hit then narrows the gap for the
    // rest.
    float bestGap = tolerance;
    for (int i = 0; i < n; ++i) {
        const float gap = std::fabs(model().vertices[static_cast<std::size_t>(i)].z - depth);
        if (gap < bestGap && underPointer(i, x, y) && !leftOut.contains(i)) {
            best = i;
            bestGap = gap;
        }
    }
    return best;
}

// Sets and clears in one pass, so the highlight of points the pointer has left goes without a
// separate step.
bool G3DModelViewWidget::highlightUnderPointer(float x, float y) {
    const int n = projectVertices();
    bool any = false;
    for (int i = 0; i < n; ++i) {
        std::uint8_t& flags = model().vertexFlags[static_cast<std::size_t>(i)];
        if (underPointer(i, x, y)) {
            flags |= G3DModelProject::kHighlighted;
            any = true;
        } else {
            flags &= static_cast<std::uint8_t>(~G3DModelProject::kHighlighted);
        }
    }
    return any;
}

// Changes no flag, so it can be asked before selectUnderPointer replaces the selection.
bool G3DModelViewWidget::selectedUnderPointer(float x, float y) {
    const int n = projectVertices();
    for (int i = 0; i < n; ++i) {
        if (underPointer(i, x, y) &&
            (model().vertexFlags[static_cast<std::size_t>(i)] & G3DModelProject::kSelected) != 0) {
            return true;
        }
    }
    return false;
}

// The new selection replaces the old one: an empty spot returns 0 and leaves nothing selected.
// Points that coincide on the screen are taken together, whatever their depth.
int G3DModelViewWidget::selectUnderPointer(float x, float y) {
    const int n = projectVertices();
    int selected = 0;
    for (int i = 0; i < n; ++i) {
        std::uint8_t& flags = model().vertexFlags[static_cast<std::size_t>(i)];
        if (underPointer(i, x, y)) {
            flags |= G3DModelProject::kSelected;
            ++selected;
        } else {
            flags &= static_cast<std::uint8_t>(~G3DModelProject::kSelected);
        }
    }
    return selected;
}

EdgePick G3DModelViewWidget::pickEdge(float x, float y, float threshold) {
    projectVertices();
    const G3DModelProject& m = model();
    EdgePick pick;
    // The limit is exclusive and shrinks with each hit. An edge shared by two triangles comes up
    // twice; at equal distance the first stays, with that triangle's order of a and b.
    float nearest = threshold;
    for (const auto& group : m.triangleGroups) {
        for (int t = 0; t < group->triangleCount; ++t) {
            const std::uint16_t* corner = &group->indices[static_cast<std::size_t>(t) * 3];
            for (int e = 0; e < 3; ++e) {
                const int a = corner[e];
                const int b = corner[(e + 1) % 3];
                const Point2 p = screenPoints[static_cast<std::size_t>(a)];
                const Point2 q = screenPoints[static_cast<std::size_t>(b)];
                const float dx = q.x - p.x;
                const float dy = q.y - p.y;
                const float lengthSquared = dx * dx + dy * dy;
                // An edge seen end on falls on a single screen point and would make the division
                // below one by zero.
                if (lengthSquared == 0.0f) {
                    continue;
                }
                // s is the nearest point's share of the way from p to q, held to the ends. For p
                // (0, 0) and q (10, 0), a pointer at (4, 3) gives s 0.4 and distance 3; one at
                // (14, 3) gives s 1 and distance 5.
                const float s =
                    std::clamp(((x - p.x) * dx + (y - p.y) * dy) / lengthSquared, 0.0f, 1.0f);
                const float distance = std::hypot(p.x + s * dx - x, p.y + s * dy - y);
                if (distance < nearest) {
                    nearest = distance;
                    const Vec3& va = m.vertices[static_cast<std::size_t>(a)];
                    const Vec3& vb = m.vertices[static_cast<std::size_t>(b)];
                    // A parallel projection keeps ratios along a line, so in the flat views the
                    // screen's s also finds the model point, z included.
                    pick = {true, a, b, va + (vb - va) * s};
                }
            }
        }
    }
    return pick;
}

TrianglePick G3DModelViewWidget::pickTriangleAt(float x, float y, bool mirror) {
    const ViewProjection& view = camera();
    // Depths 0 and 1 are the two ends of the line of sight, so the ray starts at the near plane
    // and runs away from the viewer in flat and perspective views alike.
    const Vec3 nearPoint = view.toModel(x, y, 0.0f);
    const Vec3 farPoint = view.toModel(x, y, 1.0f);
    return model().pickTriangle(nearPoint, normalize(farPoint - nearPoint), mirror);
}

void G3DModelViewWidget::draw(float) {
    if (owner->project == nullptr || width() <= 0 || height() <= 0) {
        return;
    }
    // This order matters: the pan must be settled before any camera is built, and in the
    // perspective view drawModel stores the projection that the overlay's points go through.
    followPan();
    drawModel();
    drawOverlay();
}

void G3DModelViewWidget::drawModel() {
    G3DModelProject& m = model();
    ModelView& view = m.view;
    const G3DModelOrthographicWidget& editor = *owner;
    const bool highlight = editor.deleteHoverShown;
    const RenderStateGuard guard;
    if (flat()) {
        setOrthographic();
        setViewport(left, top, right, bottom);
        clearRectangleToWhite(left, top, right, bottom);
        // Both halves have to blend into each other; a depth test would drop layers that lie
        // behind one already drawn.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_FOG);
        setModelViewMatrix(projection.modelView);
        setProjectionMatrix(projection.projection);
        // The side view's single layer has alpha 243: two layers of 200 let through 55 x 55 / 255,
        // about 12, and 255 - 12 is 243.
        const bool side = kind == OutlineViewKind::side;
        view.drawModel(1.0f, side ? kSideMeshAlpha : kFlatMeshAlpha, highlight,
                       editor.deleteTriangle, editor.deleteGroup, kFlatCardFade, true, false, true,
                       true, true, side ? MeshHalves::storedOnly : MeshHalves::both);
    } else {
        view.setCamera();
        view.setProjection(left, top, right, bottom);
        clearRectangleToWhite(left, top, right, bottom);
        setModelViewMatrix(view.modelView);
        setProjectionMatrix(view.projection);
        view.drawModel(1.0f, 255, highlight, editor.deleteTriangle, editor.deleteGroup, 1.0f, true,
                       true, true, true, true);
        // Keeps the camera just used, so that overlay and later picks agree with the mesh on the
        // screen.
        projection.set(view.modelView, view.projection, {left, top, right, bottom});
    }
    // The triangle being built, from its two points to where the next one would go.
    if (editor.tool == OutlineTool::triangle && editor.strip.count == 2) {
        const CornerMapping mapping = view.cornerMapping();
        const Vec3 corners[3] = {m.vertices[static_cast<std::size_t>(editor.strip.slots[0])],
                                 m.vertices[static_cast<std::size_t>(editor.strip.slots[1])],
                                 editor.pointerPoint};
        const VertexColour colour{255, 255, 255, kPreviewAlpha};
        // The second pass draws the mirror image. Texture coordinates depend on x and y alone, so
        // only z changes sign.
        for (const float side : {1.0f, -1.0f}) {
            float points[3][3];
            float uvs[3][2];
            for (int k = 0; k < 3; ++k) {
                points[k][0] = corners[k].x;
                points[k][1] = corners[k].y;
                points[k][2] = corners[k].z * side;
                mapping.map(corners[k].x, corners[k].y, uvs[k]);
            }
            if (!quadBatch().hasRoom(3, 1)) {
                flushBatch();
            }
            addTriangle3D(points[0], points[1], points[2], uvs[0], uvs[1], uvs[2], colour, colour,
                          colour);
        }
    }
    // What is batched must go out while the model's matrices are still set, since the overlay
    // works in screen units.
    flushBatch();
}

void G3DModelViewWidget::drawOverlay() {
    projectVertices();
    // Everything 2D stays inside the view; lines sample the atlas's white texel.
    const ViewportClip clip(left, top, right, bottom);
    if (pointIcon != nullptr) {
        setBatchMode(BatchMode::Sharp2D);
        if (boundTexture() != pointIcon->texture) {
            // Quads already waiting belong to the old texture, so they are drawn before the new
            // one is bound.
            flushBatch();
            bindTexture(pointIcon->texture);
        }
    }
    // Later steps lie on top: edges go under the markers that hide their ends, and the shade comes
    // last so that it tints everything before it.
    if (flat()) {
        drawEdges();
    }
    drawPointMarkers();
    drawCrosshairs();
    if (flat() && handIcon != nullptr) {
        drawIcon(handIcon, (handleRect.left + handleRect.right) / 2 - handIcon->width() / 2,
                 (handleRect.top + handleRect.bottom) / 2 - handIcon->height() / 2, kHandColour);
    }
    drawStripLines();
    drawBehindShade();
}

void G3DModelViewWidget::drawEdges() {
    // Thousands of edges in each view: one call of smoothed two-pixel lines over the screen points
    // looks as the feathered quads did and costs the software renderer far less than four
    // triangles an edge. Without the markers' pictures nothing hides the shortest edges.
    const std::span<const Point2> points(screenPoints.data(),
                                         static_cast<std::size_t>(model().vertexCount));
    const std::span<const std::uint16_t> corners =
        owner->edges.linesLongerThan(points, pointIcon != nullptr ? kHiddenEdgeLength : 0.0f);
    if (corners.empty()) {
        return;
    }
    // The lines bypass the batch, so what waits in it is drawn first, to stay beneath them and
    // keep its own state.
    flushBatch();
    const ViewportRect& v = quadBatch().viewport;
    // Maps screen units directly, with y growing downwards as in screenPoints.
    const Matrix4 screen =
        ortho(static_cast<float>(v.left), static_cast<float>(v.right), static_cast<float>(v.bottom),
              static_cast<float>(v.top), -1.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(screen.data());
    glEnable(GL_BLEND);
    // Colour blends by the source alpha, while the target's alpha gathers coverage: 0.5 over 0.5
    // gives 0.5 x 0.5 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(Point2), screenPoints.data());
    glColor4ub(static_cast<GLubyte>(kEdgeColour.red), static_cast<GLubyte>(kEdgeColour.green),
               static_cast<GLubyte>(kEdgeColour.blue), kEdgeColour.alpha());
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(2.0f * kLineHalfWidth);
    // Sixteen-bit indices reach 65535, just enough for the 65536 vertices a model may have.
    glDrawElements(GL_LINES, static_cast<GLsizei>(corners.size()), GL_UNSIGNED_SHORT,
                   corners.data());
    // Line width, smoothing and current colour outlive the call, so they go back to their
    // defaults.
    glLineWidth(1.0f);
    glDisable(GL_LINE_SMOOTH);
    glColor4ub(255, 255, 255, 255);
    glEnable(GL_TEXTURE_2D);
}

void G3DModelViewWidget::ringMarker(Point2 at, Colour outline, Colour centre) {
    const int x = toInt(at.x);
    const int y = toInt(at.y);
    drawIcon(pointOutline, x - kOutlineOffset, y - kOutlineOffset, outline);
    drawIcon(pointCentre, x - kCentreOffset, y - kCentreOffset, centre);
}

// A selection stays stored under the other tools but shows as a ring only under the arrow.
bool G3DModelViewWidget::ringed(std::uint8_t flags) const {
    return owner->tool == OutlineTool::arrow && (flags & G3DModelProject::kSelected) != 0;
}

// Strip and ringed points have markers of their own. findRepeatedIcons and drawPointMarkers must
// both ask here, or a spot could be claimed by an icon that is not drawn.
bool G3DModelViewWidget::showsPointIcon(int vertex) const {
    const std::uint8_t flags = model().vertexFlags[static_cast<std::size_t>(vertex)];
    return flat() && (flags & G3DModelProject::kInUse) != 0 && !owner->strip.contains(vertex) &&
           !ringed(flags);
}

void G3DModelViewWidget::findRepeatedIcons() {
    markerSpots.clear();
    // Runs backwards because later vertices are drawn on top: if 3 and 7 both round to (120, 80),
    // 7 claims the spot and 3 is left out. The test before && keeps vertices without an icon from
    // claiming one.
    for (int i = model().vertexCount - 1; i >= 0; --i) {
        const Point2 at = screenPoints[static_cast<std::size_t>(i)];
        repeatedIcon[static_cast<std::size_t>(i)] =
            showsPointIcon(i) && !markerSpots.mark(toInt(at.x), toInt(at.y));
    }
}

void G3DModelViewWidget::drawPointMarkers() {
    G3DModelOrthographicWidget& editor = *owner;
    const G3DModelProject& m = model();
    const OutlineTool tool = editor.tool;
    // The list belongs to the editor and each view refills it with its own screen points, so it
    // starts empty here.
    editor.selectedMarkCount = 0;
    findRepeatedIcons();
    for (int i = 0; i < m.vertexCount; ++i) {
        const std::uint8_t flags = m.vertexFlags[static_cast<std::size_t>(i)];
        if ((flags & G3DModelProject::kInUse) == 0) {
            continue;
        }
        const Point2 at = screenPoints[static_cast<std::size_t>(i)];
        // A point takes at most three pictures: drawn out when the batch is full.
        if (!quadBatch().hasRoom(12, 6)) {
            flushBatch();
        }
        int slot = -1;
        for (int s = 0; s < editor.strip.count; ++s) {
            if (editor.strip.slots[static_cast<std::size_t>(s)] == i) {
                slot = s;
            }
        }
        // A strip point shows its slot's ring and nothing else: no icon, hover circle or selection
        // ring.
        if (slot >= 0) {
            ringMarker(at, kMarkerOutline, kSlotColours[slot]);
            continue;
        }
        const int x = toInt(at.x);
        const int y = toInt(at.y);
        if (showsPointIcon(i) && !repeatedIcon[static_cast<std::size_t>(i)]) {
            drawIcon(pointIcon, x - kIconOffset, y - kIconOffset, kOpaqueWhite);
        }
        const bool highlighted = (flags & G3DModelProject::kHighlighted) != 0;
        const Colour* circle = nullptr;
        // The triangle tool circles the one hovered vertex and ignores highlight flags; the arrow
        // and remove tools circle each highlighted vertex.
        if (tool == OutlineTool::triangle && i == editor.hoverVertex) {
            circle = &kTriangleHoverColour;
        } else if (tool == OutlineTool::arrow && highlighted) {
            circle = &kOpaqueWhite;
        } else if (tool == OutlineTool::remove && highlighted) {
            circle = &kDeleteHoverColour;
        }
        if (circle != nullptr) {
            drawIcon(pointCircleHighlight, x - kHighlightOffset, y - kHighlightOffset, *circle);
        }
        if (ringed(flags)) {
            editor.selectedMarks[static_cast<std::size_t>(editor.selectedMarkCount++)] = at;
        }
    }
    // Selected points lie on top of all others. A ring that a later one covers at its spot is
    // left out: the rings kept are moved to the end of the list, in their order.
    markerSpots.clear();
    // Compacts within one array: first drops at most once per step, so it stays above the marks
    // still to be read. With A, B, C and A and C on one spot, C stays at 2, B at 1, A is dropped
    // and drawing starts at 1.
    int first = editor.selectedMarkCount;
    for (int i = editor.selectedMarkCount - 1; i >= 0; --i) {
        const Point2 at = editor.selectedMarks[static_cast<std::size_t>(i)];
        if (markerSpots.mark(toInt(at.x), toInt(at.y))) {
            editor.selectedMarks[static_cast<std::size_t>(--first)] = at;
        }
    }
    for (int i = first; i < editor.selectedMarkCount; ++i) {
        if (!quadBatch().hasRoom(8, 4)) {
            flushBatch();
        }
        ringMarker(editor.selectedMarks[static_cast<std::size_t>(i)], kMarkerOutline,
                   kSelectedColour);
    }
    if (editor.splitShown) {
        ringMarker(camera().toScreen(editor.splitPoint), kNoOutline, kSplitColour);
    }
    // The held point wears the colour of the slot it would fill: green when the strip has one
    // point. There are three colours, so the strip must hold fewer than three points during a
    // drag.
    if (editor.pointDrag.held) {
        ringMarker(camera().toScreen(editor.pointerPoint), kMarkerOutline,
                   kSlotColours[editor.strip.count]);
    }
}

void G3DModelViewWidget::drawCrosshairs() {
    const G3DModelOrthographicWidget& editor = *owner;
    // Each flat view projects the same model point, so its crosses show the depth that a single
    // view cannot.
    const auto cross = [this](Vec3 through) {
        const Point2 at = camera().toScreen(through);
        const int x = toInt(at.x);
        const int y = toInt(at.y);
        drawRectangle(left, y, right, y + 1, kCrosshairColour);
        drawRectangle(x, top, x + 1, bottom, kCrosshairColour);
    };
    if (!flat()) {
        return;
    }
    if (editor.hoverPointShown) {
        cross(editor.hoverPoint);
    }
    if (editor.pointDrag.held) {
        cross(editor.pointerPoint);
    }
}

void G3DModelViewWidget::drawStripLines() {
    const G3DModelOrthographicWidget& editor = *owner;
    const OutlineStrip& strip = editor.strip;
    // An empty strip has to leave here, because slots[0] is read next.
    if (editor.tool != OutlineTool::triangle || strip.count == 0) {
        return;
    }
    const Point2 first = screenPoints[static_cast<std::size_t>(strip.slots[0])];
    const Point2 pointer = camera().toScreen(editor.pointerPoint);
    // The lines to the next point follow the pointer where the child is placing it: in the side
    // view, while a point is held, and over a point the strip could take.
    const bool toPointer = kind == OutlineViewKind::side || editor.pointDrag.held ||
                           (editor.hoverVertex >= 0 && !strip.contains(editor.hoverVertex));
    // With two points the three lines close the triangle; with one, only the line from it to the
    // pointer remains.
    if (strip.count == 2) {
        const Point2 second = screenPoints[static_cast<std::size_t>(strip.slots[1])];
        addLine(kStripLineColour, first, second);
        if (toPointer) {
            addLine(kStripLineColour, second, pointer);
        }
    }
    if (toPointer) {
        addLine(kStripLineColour, first, pointer);
    }
}

void G3DModelViewWidget::drawBehindShade() {
    // The top view shows z growing down the screen, the front view across it: the shade runs
    // from the view's top (or left) edge to where z is 0.
    const Vec3 pan = model().savedTarget;
    // Only the coordinate showing z is used; the pan's x and y just complete the point. With the
    // pan at z 0 and a top view from 100 to 300, y is 200 and the upper half is shaded.
    const Point2 zero = camera().toScreen({pan.x, pan.y, 0.0f});
    // In the side view z runs along the line of sight, so there is no border to shade up to.
    if (kind == OutlineViewKind::top) {
        const int y = toInt(zero.y);
        if (y > top) {
            drawRectangle(left, top, right, std::min(y, bottom), kBehindShade);
        }
        // The row at z = 0 lies just past the rectangle above and is shaded only while it is
        // inside the view.
        if (y >= top && y < bottom) {
            drawRectangle(left, y, right, y + 1, kBehindShade);
        }
    } else if (kind == OutlineViewKind::front) {
        const int x = toInt(zero.x);
        // A border left of the view shades nothing; one beyond its right edge shades the whole
        // width, which min keeps within the view.
        if (x > left) {
            drawRectangle(left, top, std::min(x, right), bottom, kBehindShade);
        }
        if (x >= left && x < right) {
            drawRectangle(x, top, x + 1, bottom, kBehindShade);
        }
    }
}
