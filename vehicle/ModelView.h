#pragma once
// The 3D view of a vehicle: the stored half mesh drawn twice (as stored and mirrored in z), both
// halves coloured from the drawing through the corner mapping, the drawing itself as a flat card
// where the mesh is empty or fading, and the camera each vehicle carries for its own view with
// its fog and projection. Every G3DModelProject holds one as `view`.
//
// Camera modes: the project's cameraMode, a ModelCameraMode.
//
// Index:
//   - ModelTransition: the animated move between two camera modes and two screen rectangles
//   - drawing: drawModel, renderInto, drawPreview, pictureCorners
//   - camera: setupFog, setProjection, setCamera, updateOrbit
//   - transition: startTransition, stepTransition
//
// Rules:
//   - drawModel only fills the batch, under whatever matrices the batch holds (the track hands it
//     a model transform per tile copy); it flushes on its own only when the batch fills up, and
//     when it turns fog off (keep-fog clear).
//   - renderInto is a whole view: it leaves GL as it found it (RenderStateGuard).
//   - The picture is drawn when it is loaded and the mode is neither turntable nor centred;
//     otherwise the thumbnail, so that previews never need the full picture.

#include "gfx/Matrix4.h"
#include "gfx/Vec3.h"
#include "ui/QuadBatch.h"
#include "ui/Timeline.h"
#include "vehicle/CoarseMesh.h"
#include "vehicle/CornerMapping.h"

#include <array>
#include <cstdint>

class G3DModelProject;

// How a vehicle's own view places its camera. The numbers are the modes' names in the
// vehicle's screens and documents.
enum class ModelCameraMode {
    turntable = 0,  // the home screen and lists: turns slowly on its own
    orbit = 1,      // the editor's 3D page: under the arrow keys
    transition = 2, // a timed move between two of the others
    fixed = 3,      // straight from the front, the picture page
    trackOrbit = 4, // the orbit as used on a track and in the outline editor
    centred = 5,    // from the front, centred on the model
    none = 6,       // no camera of its own, for a moment between pages: the view is unturned
};

// What a view shows: a vehicle's half mesh, or a sculpture's relief. The relief is looked at
// from its coloured side (-z) when centred, fogs its turntable nearer, and has no fog in the
// modes without a camera.
enum class ModelViewKind { vehicle, relief };

// A value that moves from `from` to `to` while a transition runs.
template <typename T>
struct TransitionValue {
    T from{};
    T to{};
    T current{};

    void step(float progress) { current = from + (to - from) * progress; }
};

struct ModelTransition {
    ViewportRect fromRect;      // logical units
    ViewportRect toRect;        // logical units
    ViewportRect currentRect;   // between the two, corners truncated
    Timeline timeline;          // its time; the linear progress drives every value
    TransitionValue<float> fov; // vertical field of view, degrees
    TransitionValue<float> fogStart;
    TransitionValue<float> fogEnd;
    TransitionValue<float> yaw;   // radians about the vertical axis
    TransitionValue<float> pitch; // radians above the horizontal
    TransitionValue<Vec3> target; // point looked at
    TransitionValue<float> distance;
    TransitionValue<float> zScale; // 1 the full model, 0 flattened onto the card
    TransitionValue<float> fade;   // 1 hides the flat card, 0 shows it opaque
    Vec3 eye;                      // current camera position
};

// Which halves of the mesh drawModel draws. A view along z sees the mirrored half exactly behind
// the stored one, so it may draw the stored half alone in the alpha of the two.
enum class MeshHalves { both, storedOnly };

// Which mesh drawModel draws: the model's own, or its coarse stand-in (CoarseMesh) for a copy
// small on screen, without a highlighted triangle, as coarseMesh() last made it (the caller asks
// for it once a frame, not once a copy: checking it means reading the whole mesh).
enum class MeshDetail { full, coarse };

// Start and end of a fog range in eye distance.
struct FogRange {
    float start = 0.0f;
    float end = 0.0f;
};

class ModelView {
public:
    static constexpr float kFieldOfView = 20.0f; // degrees, every mode but the transition
    static constexpr float kNear = 0.1f;
    static constexpr float kFar = 8.0f;
    static constexpr float kMaxOrbitPitch = 1.5393804f;       // 88.2 degrees
    static constexpr float kCardEdgeFade = 1.0f / 256.0f;     // width of the card's fading rim
    static constexpr float kCardHiddenFade = 511.0f / 512.0f; // at or above it, no card
    static constexpr int kCardTriangles = 10; // the inner rectangle and the eight of its fading rim

    explicit ModelView(G3DModelProject* owner) : model(owner) {}

    // Fills the batch with the model: the mesh (z multiplied by zScale; the halves asked for) in
    // `alpha`,
    // the highlighted triangle (group, index) in red when highlightOn, and the flat card while
    // fade is below 511/512, at alpha 255 x (1 - fade). With setUpFog, setupFog runs first and
    // fog is switched on; with keepFog clear the model is flushed and fog switched off.
    void drawModel(float zScale, int alpha, bool highlightOn, int highlightTriangle,
                   int highlightGroup, float fade, bool keepFog, bool setUpFog, bool drawMesh,
                   bool drawCard, bool cardUsesCorners, MeshHalves halves = MeshHalves::both,
                   MeshDetail detail = MeshDetail::full);
    // Triangles drawModel adds with mesh and card: the caller that draws the batch once per tile
    // copy checks that they fit.
    int batchTriangles() const;
    // The same for a half mesh of `meshTriangles` triangles: both halves and the card.
    static std::int64_t drawnTriangles(std::int64_t meshTriangles) {
        return kCardTriangles + 2 * meshTriangles;
    }
    // The coarse stand-in of the model's mesh, made again when the mesh has changed.
    const CoarseMesh& coarseMesh();
    // Triangles drawModel adds with the coarse mesh: both halves, no card.
    int coarseBatchTriangles() { return 2 * coarseMesh().triangleCount(); }
    // The radius around the model's origin that holds the mesh (both halves) and the card.
    float boundingRadius() const;
    // Depth test and blending on, white linear fog over the current mode's range (fogRange), the
    // current colour opaque white. Fog itself is switched on by drawModel, or here for a relief,
    // which is drawn without drawModel.
    void setupFog();
    FogRange fogRange() const;
    // The viewport of that rectangle and the perspective projection of the current mode.
    void setProjection(int left, int top, int right, int bottom);
    // The look-at matrix of the current mode.
    void setCamera();
    // Advances the orbit of the orbit modes (keys steer it when enabled, with inertia) or the
    // turntable.
    void updateOrbit(float seconds, bool enabled, bool left, bool right, bool up, bool down);
    // A whole view: clears the rectangle to white and draws the model into it.
    void renderInto(int left, int top, int right, int bottom, float zScale, float fade,
                    bool drawMesh, bool drawCard, bool cardUsesCorners);
    // The view of the home screen and lists: centred on the model, the card only when the model
    // has no triangle.
    void drawPreview(int left, int top, int right, int bottom);
    // The picture card's corners in model space: bottom left, bottom right, top left, top right.
    std::array<Vec3, 4> pictureCorners() const;
    // Texture coordinates of model points on the drawing, from the template corners.
    CornerMapping cornerMapping() const;

    // Starts the move from the camera of fromMode in fromRect to that of toMode in toRect;
    // cameraMode becomes transition. A mode without a camera of its own (transition, centred)
    // keeps the values that end had before.
    void startTransition(const ViewportRect& fromRect, const ViewportRect& toRect, float duration,
                         ModelCameraMode fromMode, ModelCameraMode toMode);
    // Advances the transition and draws it into its current rectangle; true in the frame it ends.
    bool stepTransition(float seconds);

    Matrix4 projection = identityMatrix(); // set by setProjection
    Matrix4 modelView = identityMatrix();  // set by setCamera
    // Viewport of the last setProjection for unprojecting pointer positions: left, bottom, width
    // and top - bottom (negative, so that logical y, which grows downwards, unprojects upwards).
    float viewportRect[4] = {};
    ModelTransition transition;
    ModelViewKind kind = ModelViewKind::vehicle;

private:
    // Half the picture's height over its width: the picture spans y from -a to a.
    float pictureHalfHeight() const;

    G3DModelProject* model; // the vehicle shown; owns this view
    CoarseMesh coarse;      // made on first use
};
