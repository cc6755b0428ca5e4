#pragma once
// The camera state every race track carries: one camera set per view mode, the view and
// projection matrices the last view was built with (read by the pickers and the landscape
// drawing), and the timed transition from one view and screen rectangle to another. Every
// GMapProject holds one as `camera`.
//
// View modes (the track's viewMode, TrackViewMode): preview (home screen), fly (editor), race and
// transition. Preview and fly have a camera for each tile mode: the repeating landscape drifts
// and flies, the single one turns on a turntable and orbits.
//
// Index:
//   - the camera sets and their defaults
//   - updateCamera: moves the camera of the current mode
//   - setView, setModelTransform, setProjection, setFog: the view state and GL fog of a draw
//   - screenRay: a pointer position as a ray for the pickers
//   - startTransition, advanceTransition
//
// Rules:
//   - Positions are landscape units, angles radians unless named degrees.
//   - setView and setModelTransform hand the matrix to the batch; setProjection sets the
//     viewport and hands the projection to the batch, so a caller flushes drawing meant for the
//     previous ones first.

#include "gfx/Matrix4.h"
#include "gfx/Vec3.h"
#include "ui/KeyFlags.h"
#include "ui/QuadBatch.h"
#include "ui/Timeline.h"

#include <optional>

class GMapProject;
struct VehicleState;

// Which camera shows a track: every screen that draws a track sets it.
enum class TrackViewMode {
    preview,    // the home screen's tiles: drift or turntable
    fly,        // the editor's pages: fly or orbit under the arrow keys
    race,       // through each vehicle's own camera
    transition, // a timed move between two of the others
};

// A pointer position as a ray into the landscape.
struct ScreenRay {
    Vec3 origin;
    Vec3 direction; // unit length
};

// Where a model stands in the landscape and how it is turned: the transform of a vehicle or a
// building drawn on a track.
struct ModelPose {
    Vec3 position;             // landscape units
    float scale = 1.0f;        // uniform
    float yawDegrees = 0.0f;   // about y
    float pitchDegrees = 0.0f; // about z
    float roll = 0.0f;         // about x, 60 degrees per unit
    bool flip = false;         // a half turn about y last
};

// translate x uniform scale x turn about y x turn about z x turn about x x the flip: model space
// into the landscape.
Matrix4 modelPlacement(const ModelPose& pose);

// Fog start and end of a view, eye distance in landscape units.
struct FogDistances {
    float start = 0.0f;
    float end = 0.0f;
};

class TrackCamera {
public:
    explicit TrackCamera(GMapProject* owner) : track(owner) {}

    // Every camera set back to its defaults, with the eyes placed where their angles put them.
    void reset();

    // Advances the camera of the current mode by dt seconds. The fly camera turns with left and
    // right, flies on with accelerate and keeps its speed with hold; without keys they have no
    // effect but the motion goes on. The race cameras move with their vehicles (race/).
    void updateCamera(float dt, const std::optional<DriveKeys>& keys = std::nullopt);
    // The view of the current mode (mode 2 through the vehicle's camera), moved by the tile
    // offset; stored in modelView and handed to the batch.
    void setView(int tileX, int tileZ, const VehicleState& vehicle);
    // setView(0, 0) x modelPlacement of the pose.
    void setModelTransform(float x, float y, float z, float scale, float yawDegrees,
                           float pitchDegrees, float roll, bool flip, const VehicleState& vehicle);
    // The viewport of the rectangle (logical units) and the perspective projection of the mode.
    void setProjection(int left, int top, int right, int bottom);
    // Depth test and blending on, white clear colour and fog over the mode's range, current
    // colour opaque white. Linear fog itself is switched on by the landscape drawing.
    void setFog();
    FogDistances fogDistances() const;
    float fieldOfView() const; // degrees, vertical
    // The ray under the logical point (x, y) of the last setProjection's rectangle, through the
    // last setView. False when the matrices cannot be inverted.
    bool screenRay(float x, float y, ScreenRay& ray) const;
    // The logical point (x, y) where `point` shows under the last setView and setProjection;
    // false when it lies behind the eye or at or beyond the far plane.
    bool projectToScreen(Vec3 point, float& x, float& y) const;

    // Starts the move from the camera of fromMode in fromRect to that of toMode in toRect;
    // viewMode becomes transition. A mode without a camera set (transition) keeps that end as it
    // was.
    void startTransition(const ViewportRect& fromRect, const ViewportRect& toRect, float duration,
                         TrackViewMode fromMode, TrackViewMode toMode);
    // Advances the transition and draws the landscape, without overlays, into its current
    // rectangle; true in the frame it ends.
    bool advanceTransition(float dt);

    // drift: the preview of a repeating landscape glides in a straight line.
    Vec3 driftEye;
    Vec3 driftTarget{0.5f, -0.1f, 0.5f}; // y stays at -0.1
    float driftHeading = 0.1f;
    float driftPitch = 0.2f;
    float driftSpeed = 0.2f; // units per second
    float driftDistance = 1.0f;
    // turntable: the preview of a single landscape turns about its centre.
    Vec3 turntableEye;
    Vec3 turntableTarget{0.5f, 0.0f, 0.5f};
    float turntableAngle = 0.1f;
    float turntablePitch = 0.6f;
    float turntableStep = 0.001f; // radians per update, whatever dt is
    float turntableDistance = 2.5f;
    // fly: the editor's camera over a repeating landscape; it travels forever, its eye kept on
    // the base tile while flyTileX and flyTileZ count the tiles crossed.
    Vec3 flyEye{0.5f, 0.65f, 0.8f};
    Vec3 flyGround{0.5f, 0.0f, 0.8f}; // x and z under the eye, not reduced to the base tile
    Vec3 flyTarget{0.5f, 0.0f, 0.5f};
    float flyHeading = 0.1f;
    float flyPitch = 0.8f;
    float flyDistance = 0.9f;
    float flySpeed = 0.0f; // units per second
    float flyMaxSpeed = 0.5f;
    float flyAcceleration = 0.6f; // units per second per second
    int flyTileX = 0;
    int flyTileZ = 0;
    // orbit: the editor's camera around a single landscape.
    Vec3 orbitEye;
    Vec3 orbitTarget{0.5f, 0.0f, 0.5f};
    float orbitAngle = 0.1f;
    float orbitPitch = 0.6f;
    float orbitDistance = 2.5f;
    // turning, shared by fly and orbit: the rate builds up while a key is held and dies away.
    float turnRate = 0.0f; // radians per second
    float maxTurnRate = 2.0f;
    float turnDamping = 6.0f;       // per second
    float turnAcceleration = 20.0f; // per second

    // view state of the last setView and setProjection
    Matrix4 projection = identityMatrix();
    Matrix4 modelView = identityMatrix();
    Vec3 viewEye; // where the last view looks from, on the base tile
    // left, bottom, width and top - bottom (negative: logical y grows downwards) in logical
    // units, for unprojecting pointer positions.
    float viewport[4] = {};

    // transition state
    ViewportRect fromRect;
    ViewportRect toRect;
    ViewportRect currentRect; // where the transition draws now
    Timeline flight;          // its time; the linear progress drives every value
    Vec3 fromEye, toEye, currentEye;
    Vec3 fromDirection, toDirection, currentDirection;     // unit length
    float fromFov = 0.0f, toFov = 0.0f, currentFov = 0.0f; // degrees
    float fromFogStart = 0.0f, toFogStart = 0.0f, currentFogStart = 0.0f;
    float fromFogEnd = 0.0f, toFogEnd = 0.0f, currentFogEnd = 0.0f;
    float fromYaw = 0.0f, toYaw = 0.0f, currentYaw = 0.0f; // radians
    float fromPitch = 0.0f, toPitch = 0.0f, currentPitch = 0.0f;

private:
    void placeDrift();
    void placeTurntable();
    void placeFly(float stepX, float stepZ);
    void placeOrbit();

    GMapProject* track; // owns this camera
};
