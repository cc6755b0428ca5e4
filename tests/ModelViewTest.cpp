// A vehicle's own 3D view: the orbit with inertia and its pitch limit, the turntable, the fog of
// each mode, the corner mapping, what drawModel puts into the batch and the camera transition's
// table of start and end values.

#include "gfx/CameraMath.h"
#include "support/GLTestContext.h"
#include "support/RenderFixtures.h"
#include "ui/QuadBatch.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Shared fixture for the view tests. The context is ensured first, then the shared batch is
// emptied, so the triangle counts and vertex offsets asserted in a test come from that test's own
// drawing.
class ModelViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGLContext();
        quadBatch().empty();
    }
    void TearDown() override {
        quadBatch().empty();
        // The batch outlives the test, so a mode left behind by a drawing call would carry over
        // into the next test to use it.
        quadBatch().mode = BatchMode::Sharp2D;
    }
};

// The field order matters, since the tests fill this with brace lists: left, right, up, down. With
// the defaults, {} means that no key is held.
struct OrbitKeys {
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
};

// Advances the orbit by one frame with the second argument of updateOrbit set to true. The
// turntable test passes false there and therefore calls updateOrbit directly.
void step(G3DModelProject& model, float dt, OrbitKeys keys) {
    model.view.updateOrbit(dt, true, keys.left, keys.right, keys.up, keys.down);
}

} // namespace

// Holds one key for 50 frames of 0.02 s, one second in all, and expects the velocity to equal its
// rate exactly. The speed therefore has to be capped at the rate; merely approaching it would
// fail. The second phase compares pressing both opposite keys with pressing none.
TEST_F(ModelViewTest, OrbitBuildsUpToItsRateAndBothKeysBrakeLikeNone) {
    struct Case {
        const char* name;
        OrbitKeys held;
        // The held key together with its opposite on the same axis, used in the braking phase.
        OrbitKeys both;
        // A pointer to member, so one loop can check yawVelocity for left and right and
        // pitchVelocity for up and down.
        float G3DModelProject::*velocity;
        float expectedRate;
    };
    const Case cases[] = {
        {"left",
         {true, false, false, false},
         {true, true, false, false},
         &G3DModelProject::yawVelocity,
         -1.5f},
        {"right",
         {false, true, false, false},
         {true, true, false, false},
         &G3DModelProject::yawVelocity,
         1.5f},
        {"up",
         {false, false, true, false},
         {false, false, true, true},
         &G3DModelProject::pitchVelocity,
         -2.0f},
        {"down",
         {false, false, false, true},
         {false, false, true, true},
         &G3DModelProject::pitchVelocity,
         2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both models go through the same first second, so any later difference can come only from
        // the keys passed in the braking phase.
        auto braked = makeVehicle({}, true);
        auto released = makeVehicle({}, true);
        for (G3DModelProject* model : {braked.get(), released.get()}) {
            model->cameraMode = ModelCameraMode::trackOrbit;
            model->pitch = 0.0f;
            for (int frame = 0; frame < 50; ++frame) {
                step(*model, 0.02f, c.held);
            }
            EXPECT_EQ(model->*c.velocity, c.expectedRate);
        }
        // Compared exactly and after each frame, not just at the end: two brakes that both reach
        // zero but along different curves would leave different angles. ASSERT stops at the first
        // frame that differs.
        for (int frame = 0; frame < 30; ++frame) {
            step(*braked, 0.02f, c.both);
            step(*released, 0.02f, {});
            ASSERT_EQ((*braked).*c.velocity, (*released).*c.velocity);
            ASSERT_EQ(braked->yaw, released->yaw);
            ASSERT_EQ(braked->pitch, released->pitch);
        }
        // The 30 frames give 0.6 s to brake. The velocity must land on zero itself, so a decay
        // that only gets smaller and smaller would not pass.
        EXPECT_EQ((*released).*c.velocity, 0.0f);
    }
}

// Pushes the pitch against one limit and then the other, six seconds each way. The second pass
// starts at the positive limit, so it has to cross the whole range before it reaches the negative
// one.
TEST_F(ModelViewTest, OrbitPitchNeverPassesItsLimitAndTheEyeStaysOnTheSphere) {
    auto model = makeVehicle({}, true);
    model->cameraMode = ModelCameraMode::orbit;
    model->target = {0.1f, 0.2f, 0.3f};
    for (const bool up : {false, true}) {
        for (int frame = 0; frame < 300; ++frame) {
            step(*model, 0.02f, {false, false, up, !up});
            // Checked after each frame, so a pitch that overshoots and is pulled back a frame
            // later also fails.
            ASSERT_LE(std::fabs(model->pitch), ModelView::kMaxOrbitPitch);
        }
        // Holding up drives the pitch negative and holding down drives it positive, matching the
        // signs of the velocities in the test above.
        EXPECT_EQ(model->pitch, up ? -ModelView::kMaxOrbitPitch : ModelView::kMaxOrbitPitch);
        // The target lies away from the origin, so an eye placed around the origin instead of the
        // target would show up here.
        EXPECT_NEAR(length(model->eye - model->target), model->distance, 1e-5f);
    }
}

// Half a second takes the angle from 6.0 to 6.5, a speed of one radian per second. That is past a
// full turn, so it has to wrap to 6.5 minus two pi, about 0.217.
TEST_F(ModelViewTest, TurntableTurnsAtItsSpeedWithinOneTurn) {
    auto model = makeVehicle({}, true);
    model->cameraMode = ModelCameraMode::turntable;
    model->turntableAngle = 6.0f;
    model->turntableCentre = {0.0f, 0.1f, 0.0f};
    model->view.updateOrbit(0.5f, false, false, false, false, false);
    EXPECT_NEAR(model->turntableAngle, 6.5f - kTwoPi, 1e-5f);
    EXPECT_NEAR(length(model->turntableEye - model->turntableCentre), model->turntableRadius,
                1e-5f);
    // The elevation is measured up from the horizontal plane, so its sine times the radius is the
    // eye's height above the centre.
    EXPECT_NEAR(model->turntableEye.y - model->turntableCentre.y,
                model->turntableRadius * std::sin(model->turntableElevation), 1e-5f);
}

TEST_F(ModelViewTest, FogRangeFollowsTheCameraModeAndTheKindOfModel) {
    auto model = makeVehicle({}, true);
    // An orbit's fog starts at the camera distance and ends one unit beyond it, hence the 1.7 and
    // 2.7 in the table.
    model->distance = 1.7f;
    // During a transition the current interpolated values are returned as they stand, whatever the
    // kind of model.
    model->view.transition.fogStart.current = 0.3f;
    model->view.transition.fogEnd.current = 0.9f;
    using enum ModelCameraMode;
    using enum ModelViewKind;
    // The kind changes the range only for turntable and none among the modes listed for both. A
    // range need not be ascending: the vehicle's turntable has equal ends, and its none row ends
    // before it starts.
    const struct {
        ModelViewKind kind;
        ModelCameraMode mode;
        float start;
        float end;
    } cases[] = {{vehicle, turntable, 5.0f, 5.0f},  {vehicle, orbit, 1.7f, 2.7f},
                 {vehicle, trackOrbit, 1.7f, 2.7f}, {vehicle, transition, 0.3f, 0.9f},
                 {vehicle, fixed, 4.0f, 5.0f},      {vehicle, centred, 4.0f, 5.0f},
                 {vehicle, none, 1.0f, 0.0f},       {relief, turntable, 2.5f, 3.5f},
                 {relief, orbit, 1.7f, 2.7f},       {relief, transition, 0.3f, 0.9f},
                 {relief, centred, 4.0f, 5.0f},     {relief, none, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        model->view.kind = c.kind;
        model->cameraMode = c.mode;
        const FogRange range = model->view.fogRange();
        EXPECT_EQ(range.start, c.start) << "mode " << static_cast<int>(c.mode);
        EXPECT_EQ(range.end, c.end) << "mode " << static_cast<int>(c.mode);
    }
}

TEST_F(ModelViewTest, TheCentredCameraLooksAtAReliefFromBehindItsCentre) {
    auto model = makeVehicle({}, true);
    model->cameraMode = ModelCameraMode::centred;
    // One centre serves both cases, because only the view's kind changes between them, not the
    // mesh.
    const Vec3 centre = model->computeCentre(false, {});
    const struct {
        ModelViewKind kind;
        float eyeZ; // relative to the centre
    } cases[] = {{ModelViewKind::vehicle, 3.8f}, {ModelViewKind::relief, -1.8f}};
    for (const auto& c : cases) {
        model->view.kind = c.kind;
        model->view.setCamera();
        // The eye in model space: the camera's translation turned back by its rotation.
        const Matrix4& m = model->view.modelView;
        // The matrix is stored by columns with the translation in elements 12 to 14. The eye is
        // minus the transposed rotation times that translation, which holds only while the upper
        // 3x3 part is a pure rotation. With no rotation and a translation of (0, 0, -3.8), the eye
        // is at z 3.8.
        const Vec3 eye{-(m[0] * m[12] + m[1] * m[13] + m[2] * m[14]),
                       -(m[4] * m[12] + m[5] * m[13] + m[6] * m[14]),
                       -(m[8] * m[12] + m[9] * m[13] + m[10] * m[14])};
        EXPECT_NEAR(eye.x, centre.x, 1e-5f);
        EXPECT_NEAR(eye.y, centre.y, 1e-5f);
        EXPECT_NEAR(eye.z - centre.z, c.eyeZ, 1e-5f) << static_cast<int>(c.kind);
    }
}

TEST_F(ModelViewTest, CornerMappingPlacesModelSpaceOnThePicture) {
    auto model = makeVehicle({}, false);
    // Half the picture's height in model space; the expected v values below divide by the full
    // height, 2a.
    const float a = model->view.pictureCorners()[3].y;
    ASSERT_EQ(a, 0.5f); // a square picture
    float uv[2];
    // The default corners: the picture spans the unit square.
    model->view.cornerMapping().map(0.2f, -0.1f, uv);
    // Model x runs from -0.5 to 0.5, so u is x plus 0.5. Model y points up while v points down, so
    // y = -0.1 gives v = 0.6.
    EXPECT_NEAR(uv[0], 0.7f, 1e-6f);
    EXPECT_NEAR(uv[1], 0.5f + 0.1f / (2.0f * a), 1e-6f);
    // Moved corners: each model-space corner lands on its own corner of the picture.
    model->templateCorners = {-0.3f, -0.2f, 0.1f, -0.25f, -0.35f, 0.4f, 0.2f, 0.3f};
    // Fetched again after templateCorners changed, so the test does not depend on an earlier
    // mapping following the change.
    const CornerMapping mapping = model->view.cornerMapping();
    // Listed in the order of the x, y pairs in templateCorners: low left, low right, high left,
    // high right. The first corner is moved to (-0.3, -0.2), which gives u = 0.2 and v = 1 - 0.3 /
    // 1 = 0.7.
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        mapping.map(corners[i][0], corners[i][1], uv);
        EXPECT_NEAR(uv[0], model->templateCorners[2 * i] + 0.5f, 1e-6f) << i;
        EXPECT_NEAR(uv[1], 1.0f - (model->templateCorners[2 * i + 1] + a) / (2.0f * a), 1e-6f) << i;
    }
}

TEST_F(ModelViewTest, DrawModelMirrorsTheMeshAndFadesTheCard) {
    auto model = makeVehicle({}, true);
    QuadBatch& batch = quadBatch();
    // The orthographic editor views: card at fade 0.6 behind a mesh of alpha 200.
    batch.empty();
    model->view.drawModel(1.0f, 200, true, 1, 0, 0.6f, true, false, true, true, true);
    // Ten triangles for the card, then three stored mesh triangles, each drawn twice because of
    // its mirror image.
    ASSERT_EQ(batch.triangleCount, 10 + 2 * 3);
    // Colours take four values per vertex with alpha last, and positions take three. These helpers
    // expect a vertex number, not a position in the index list.
    const auto alphaOf = [&](int vertex) { return batch.colours[vertex * 4 + 3]; };
    const auto redOf = [&](int vertex) { return batch.colours[vertex * 4]; };
    const auto greenOf = [&](int vertex) { return batch.colours[vertex * 4 + 1]; };
    const auto zOf = [&](int vertex) { return batch.positions[vertex * 3 + 2]; };
    // The card's inside comes first, then its rim fading out to the outer corners.
    for (int vertex = 0; vertex < 6; ++vertex) {
        // The card's opacity is what the fade leaves over: (1 - 0.6) * 255 = 102.
        EXPECT_EQ(alphaOf(vertex), 102);
        EXPECT_EQ(zOf(vertex), 0.0f);
    }
    EXPECT_EQ(alphaOf(6), 0);
    // Then the mesh: each stored triangle followed by its mirror image, the highlighted one in
    // red.
    const auto xOf = [&](int vertex) { return batch.positions[vertex * 3]; };
    const TriangleGroup& group = *model->triangleGroups[0];
    for (int t = 0; t < 3; ++t) {
        for (int corner = 0; corner < 3; ++corner) {
            // Skips the card's ten triangles and then steps in pairs. For t = 1 the stored
            // triangle is number 12 and its mirror 13, so their indices begin at 36 and 39.
            const int stored = batch.indices[(10 + 2 * t) * 3 + corner];
            const int mirrored = batch.indices[(10 + 2 * t + 1) * 3 + corner];
            const Vec3& v =
                model->vertices[group.indices[static_cast<std::size_t>(t * 3 + corner)]];
            EXPECT_EQ(xOf(stored), v.x);
            EXPECT_EQ(zOf(stored), v.z);
            // The mirror keeps x and negates z, so the two halves meet in the plane z = 0. Corners
            // are compared in the same order in both halves.
            EXPECT_EQ(xOf(mirrored), v.x);
            EXPECT_EQ(zOf(mirrored), -v.z);
            for (const int vertex : {stored, mirrored}) {
                EXPECT_EQ(alphaOf(vertex), 200);
                EXPECT_EQ(redOf(vertex), 255);
                // Red is 255 on plain and highlighted triangles alike, so green is what tells them
                // apart. Triangle 1 is highlighted in both halves.
                EXPECT_EQ(greenOf(vertex), t == 1 ? 0 : 255);
            }
        }
    }
    // At fade 1 the card is gone; z scale 0 flattens the mesh onto it.
    batch.empty();
    model->view.drawModel(0.0f, 255, false, 0, 0, 1.0f, true, false, true, true, true);
    // Only the three triangles and their mirrors remain; a card drawn with zero alpha would still
    // be counted and fail here.
    ASSERT_EQ(batch.triangleCount, 2 * 3);
    for (int vertex = 0; vertex < batch.vertexCount; ++vertex) {
        EXPECT_EQ(std::fabs(zOf(vertex)), 0.0f);
    }
    // The stored half alone: each triangle once, as stored, the highlighted one still red.
    batch.empty();
    // The calls above leave out the last argument and get both halves, so drawing the stored half
    // alone has to be asked for.
    model->view.drawModel(1.0f, 243, true, 1, 0, 1.0f, true, false, true, true, true,
                          MeshHalves::storedOnly);
    ASSERT_EQ(batch.triangleCount, 3);
    for (int t = 0; t < 3; ++t) {
        for (int corner = 0; corner < 3; ++corner) {
            // With neither card nor mirrors in the batch, triangle t starts directly at index 3t.
            const int vertex = batch.indices[t * 3 + corner];
            const Vec3& v =
                model->vertices[group.indices[static_cast<std::size_t>(t * 3 + corner)]];
            EXPECT_EQ(xOf(vertex), v.x);
            EXPECT_EQ(zOf(vertex), v.z);
            EXPECT_EQ(alphaOf(vertex), 243);
            EXPECT_EQ(greenOf(vertex), t == 1 ? 0 : 255);
        }
    }
    batch.empty();
}

namespace {

// The values one end of a vehicle transition takes.
struct End {
    float fogStart;
    float fogEnd;
    float yaw;
    float pitch;
    Vec3 target;
    float distance;
    // 1 keeps the mesh at full depth and 0 flattens it onto the card.
    float zScale;
    // Runs opposite to opacity: 0 is an opaque card and 1 is no card at all.
    float fade;
};

void expectFrom(const ModelTransition& t, const End& e) {
    EXPECT_EQ(t.fov.from, 20.0f);
    EXPECT_FLOAT_EQ(t.fogStart.from, e.fogStart);
    EXPECT_FLOAT_EQ(t.fogEnd.from, e.fogEnd);
    // Compared with a tolerance because the turntable's yaw has been wrapped by a full turn, and
    // that subtraction may round differently from the expected constant.
    EXPECT_NEAR(t.yaw.from, e.yaw, 1e-6f);
    EXPECT_FLOAT_EQ(t.pitch.from, e.pitch);
    EXPECT_EQ(t.target.from, e.target);
    EXPECT_FLOAT_EQ(t.distance.from, e.distance);
    EXPECT_EQ(t.zScale.from, e.zScale);
    EXPECT_EQ(t.fade.from, e.fade);
}

constexpr Vec3 kCentre{0.0f, 0.05f, 0.0f};
constexpr Vec3 kSaved{0.1f, 0.2f, 0.0f};
// About 0.717.
constexpr float kTurntable = 7.0f - kTwoPi; // the turntable's angle, wrapped

// A model whose turntable and orbit hold the values the flights below are written for.
std::unique_ptr<G3DModelProject> flightModel(bool mesh, ModelViewKind kind) {
    auto model = makeVehicle({}, mesh);
    model->view.kind = kind;
    // Set beyond a full turn on purpose: a flight that copied the angle unwrapped would start at
    // 7.0 instead of kTurntable.
    model->turntableAngle = 7.0f;
    model->turntableCentre = kCentre;
    // The orbit ends of a flight are expected to take this saved target; the model's target is not
    // set here.
    model->savedTarget = kSaved;
    model->yaw = 1.0f;
    model->pitch = 0.1f;
    // Also decides the orbit's fog, which the tables below expect to run from 2.0 to 3.0.
    model->distance = 2.0f;
    return model;
}

void expectTo(const ModelTransition& t, const End& e) {
    EXPECT_EQ(t.fov.to, 20.0f);
    EXPECT_FLOAT_EQ(t.fogStart.to, e.fogStart);
    EXPECT_FLOAT_EQ(t.fogEnd.to, e.fogEnd);
    EXPECT_NEAR(t.yaw.to, e.yaw, 1e-6f);
    EXPECT_FLOAT_EQ(t.pitch.to, e.pitch);
    EXPECT_EQ(t.target.to, e.target);
    EXPECT_FLOAT_EQ(t.distance.to, e.distance);
    EXPECT_EQ(t.zScale.to, e.zScale);
    EXPECT_EQ(t.fade.to, e.fade);
}

} // namespace

// Each flight is described by three modes. The from and to modes choose angles, target and
// distance, while the mode the model is in when the flight starts decides the starting fog. The
// turntable's pitch of 0.2 and distance of 2.2 are not set by flightModel, so they rest on the
// values the model already has.
TEST_F(ModelViewTest, TransitionTakesItsEndsFromTheModesTable) {
    struct Case {
        const char* name;
        // No mesh. An orbit at the far end then has yaw and pitch 0, a flat z scale and fog
        // reaching to 6 instead of 3; the card's fade ends at 0.725 for the editor's orbit but at
        // 0 for the track's.
        bool empty;
        // Shown by the last two cases: starting in the track orbit with a turntable from mode
        // gives fog 2 to 3 with the turntable's angles. Starting in the centred view keeps fog 4
        // to 5 at both ends, even though the orbit's own range is 2 to 3.
        ModelCameraMode current;
        ModelCameraMode fromMode;
        ModelCameraMode toMode;
        End from;
        End to;
    };
    const Case cases[] = {
        {"home to editor",
         false,
         ModelCameraMode::turntable,
         ModelCameraMode::turntable,
         ModelCameraMode::orbit,
         {5.0f, 5.0f, kTurntable, 0.2f, kCentre, 2.2f, 1.0f, 1.0f},
         {2.0f, 3.0f, 1.0f, 0.1f, kSaved, 2.0f, 1.0f, 1.0f}},
        {"home to editor, empty",
         true,
         ModelCameraMode::turntable,
         ModelCameraMode::turntable,
         ModelCameraMode::orbit,
         {5.0f, 5.0f, kTurntable, 0.2f, kCentre, 2.2f, 1.0f, 0.0f},
         {2.0f, 6.0f, 0.0f, 0.0f, kSaved, 2.0f, 0.0f, 0.725f}},
        {"3D page to picture",
         false,
         ModelCameraMode::trackOrbit,
         ModelCameraMode::trackOrbit,
         ModelCameraMode::fixed,
         {2.0f, 3.0f, 1.0f, 0.1f, kSaved, 2.0f, 1.0f, 1.0f},
         {4.0f, 5.0f, 0.0f, 0.0f, {}, 2.5f, 0.0f, 0.0f}},
        {"picture to 3D page, empty",
         true,
         ModelCameraMode::fixed,
         ModelCameraMode::fixed,
         ModelCameraMode::trackOrbit,
         {4.0f, 5.0f, 0.0f, 0.0f, {}, 2.5f, 1.0f, 0.0f},
         {2.0f, 6.0f, 0.0f, 0.0f, kSaved, 2.0f, 0.0f, 0.0f}},
        {"kTurntable while in the track orbit",
         false,
         ModelCameraMode::trackOrbit,
         ModelCameraMode::turntable,
         ModelCameraMode::trackOrbit,
         {2.0f, 3.0f, kTurntable, 0.2f, kCentre, 2.2f, 1.0f, 1.0f},
         {2.0f, 3.0f, 1.0f, 0.1f, kSaved, 2.0f, 1.0f, 1.0f}},
        {"from the centred view",
         false,
         ModelCameraMode::centred,
         ModelCameraMode::turntable,
         ModelCameraMode::orbit,
         {4.0f, 5.0f, kTurntable, 0.2f, kCentre, 2.2f, 1.0f, 1.0f},
         {4.0f, 5.0f, 1.0f, 0.1f, kSaved, 2.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case matters, because a flight can keep start values from the one
        // before, as the relief test below shows.
        auto model = flightModel(!c.empty, ModelViewKind::vehicle);
        model->cameraMode = c.current;
        model->view.startTransition({0, 0, 10, 10}, {0, 0, 20, 20}, 0.6f, c.fromMode, c.toMode);
        // startTransition switches the mode itself, so cameraMode has to be set again before
        // another flight is started on the same model.
        EXPECT_EQ(model->cameraMode, ModelCameraMode::transition);
        EXPECT_TRUE(model->view.transition.timeline.running);
        expectFrom(model->view.transition, c.from);
        expectTo(model->view.transition, c.to);
    }
}

TEST_F(ModelViewTest, AReliefFliesFromItsNearerTurntableAndOnlyFromTheEditorsOrbit) {
    auto model = flightModel(true, ModelViewKind::relief);
    // Differs from the vehicle's turntable end only in its fog, 2.5 to 3.5 instead of 5 to 5.
    const End home{2.5f, 3.5f, kTurntable, 0.2f, kCentre, 2.2f, 1.0f, 1.0f};
    const End orbit{2.0f, 3.0f, 1.0f, 0.1f, kSaved, 2.0f, 1.0f, 1.0f};
    const End fixed{4.0f, 5.0f, 0.0f, 0.0f, {}, 2.5f, 0.0f, 0.0f};

    // The three flights share one model and their order counts: this one leaves behind the start
    // values that the second is expected to keep.
    model->cameraMode = ModelCameraMode::turntable;
    model->view.startTransition({0, 0, 10, 10}, {0, 0, 20, 20}, 0.6f, ModelCameraMode::turntable,
                                ModelCameraMode::orbit);
    expectFrom(model->view.transition, home);
    expectTo(model->view.transition, orbit);

    // From the track's orbit a relief takes no values: the flight starts where the last began.
    model->cameraMode = ModelCameraMode::trackOrbit;
    model->view.startTransition({0, 0, 10, 10}, {0, 0, 20, 20}, 0.6f, ModelCameraMode::trackOrbit,
                                ModelCameraMode::fixed);
    expectFrom(model->view.transition, home);
    // Only the start is kept; the end values are still taken from the new to mode.
    expectTo(model->view.transition, fixed);

    model->cameraMode = ModelCameraMode::centred;
    model->view.startTransition({0, 0, 10, 10}, {0, 0, 20, 20}, 0.6f, ModelCameraMode::turntable,
                                ModelCameraMode::orbit);
    // The centred view does supply a starting fog for a relief, so 4 to 5 replaces the 2.5 to 3.5
    // left by the earlier flights.
    expectFrom(model->view.transition, {4.0f, 5.0f, kTurntable, 0.2f, kCentre, 2.2f, 1.0f, 1.0f});
}

TEST_F(ModelViewTest, TransitionToTheFixedViewEndsFlatOnTheOpaqueCard) {
    auto model = makeVehicle({200, 40, 40}, true);
    model->cameraMode = ModelCameraMode::trackOrbit;
    // A reference, so the checks below see the values as each step updates them.
    ModelTransition& t = model->view.transition;
    model->view.startTransition({100, 50, 300, 250}, {200, 100, 500, 400}, 0.6f,
                                ModelCameraMode::trackOrbit, ModelCameraMode::fixed);
    // Half of the 0.6 s flight; stepTransition returns false while it is under way and true on the
    // step that completes it.
    EXPECT_FALSE(model->view.stepTransition(0.3f));
    // Halfway between the two rectangles: left goes from 100 to 200 and bottom from 250 to 400,
    // giving 150 and 325.
    EXPECT_EQ(t.currentRect.left, 150);
    EXPECT_EQ(t.currentRect.bottom, 325);
    EXPECT_NEAR(t.zScale.current, 0.5f, 1e-6f);
    // The eye sits on the interpolated orbit around the interpolated target.
    EXPECT_NEAR(length(t.eye - t.target.current), t.distance.current, 1e-5f);
    EXPECT_TRUE(model->view.stepTransition(0.3f));
    // Exact equality works because doubling 0.3f gives 0.6f without rounding. The end values are
    // then expected exactly too, so no trace of depth or fade remains.
    EXPECT_EQ(t.timeline.progress(), 1.0f);
    EXPECT_EQ(t.zScale.current, 0.0f);
    EXPECT_EQ(t.fade.current, 0.0f);
    EXPECT_EQ(t.currentRect.right, 500);
}
