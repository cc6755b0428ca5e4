// Screenshots of vehicles drawn by their own 3D view: the mirrored mesh from a turned camera,
// the flat card of an empty model, and the state the view leaves behind.

#include "support/GLTestContext.h"
#include "support/RenderFixtures.h"
#include "support/Screenshot.h"
#include "ui/QuadBatch.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

namespace {

constexpr ViewportRect kView{100, 60, 500, 360};
constexpr PictureColour kRed{220, 30, 30};

class VehicleRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGLContext();
        useRuntimeAtlases();
        setFullViewport();
        clearWindow(40, 40, 40);
    }

    bool isWhite(const Rgba& p) const { return p.r > 245 && p.g > 245 && p.b > 245; }
    bool isRed(const Rgba& p) const { return p.r > 150 && p.g < 110 && p.b < 110; }
};

} // namespace

TEST_F(VehicleRenderTest, TurnedCameraShowsBothMirroredHalves) {
    auto vehicle = makeVehicle(kRed, true);
    vehicle->cameraMode = ModelCameraMode::trackOrbit;
    vehicle->target = {0.0f, 0.0f, 0.0f};
    vehicle->yaw = 1.5707964f; // looking from +x: z runs across the screen
    vehicle->pitch = 0.2f;
    vehicle->distance = 2.5f;
    ModelView& view = vehicle->view;
    view.updateOrbit(0.0f, false, false, false, false, false);
    view.setCamera();
    view.renderInto(kView.left, kView.top, kView.right, kView.bottom, 1.0f, 1.0f, true, true, true);
    ASSERT_TRUE(saveScreenshot("render", "vehicle_turned"));

    int x = 0;
    int y = 0;
    for (float z : {0.15f, -0.15f}) {
        ASSERT_TRUE(projectToScreen(view.modelView, view.projection, view.viewportRect,
                                    {0.0f, 0.0f, z}, x, y));
        EXPECT_TRUE(isRed(readLogicalPixel(x, y))) << "half at z " << z << " missing";
    }
    // Beyond both apexes there is only the white the view was cleared to.
    for (float z : {0.45f, -0.45f}) {
        ASSERT_TRUE(projectToScreen(view.modelView, view.projection, view.viewportRect,
                                    {0.0f, 0.0f, z}, x, y));
        EXPECT_TRUE(isWhite(readLogicalPixel(x, y))) << "z " << z;
    }
    // Outside the rectangle nothing was touched.
    const Rgba outside = readLogicalPixel(kView.left - 5, kView.top + 20);
    EXPECT_EQ(outside.r, 40);
}

TEST_F(VehicleRenderTest, PreviewShowsTheFlatCardOnlyForAnEmptyModel) {
    for (const bool mesh : {false, true}) {
        SCOPED_TRACE(mesh ? "with triangles" : "empty");
        clearWindow(40, 40, 40);
        auto vehicle = makeVehicle(kRed, mesh);
        vehicle->turntableAngle = 0.3f;
        vehicle->drawPreview(0.0f, kView);
        ASSERT_TRUE(saveScreenshot("render", mesh ? "vehicle_preview" : "vehicle_preview_empty"));

        const ModelView& view = vehicle->view;
        const auto pixelAt = [&](Vec3 p) {
            int x = 0;
            int y = 0;
            EXPECT_TRUE(
                projectToScreen(view.modelView, view.projection, view.viewportRect, p, x, y));
            return readLogicalPixel(x, y);
        };
        // On the card away from the mesh: the card shows only for the empty model (the card is
        // larger than the view at the turntable's distance).
        const Rgba corner = pixelAt({-0.3f, 0.3f, 0.0f});
        EXPECT_EQ(isRed(corner), !mesh);
        EXPECT_EQ(isWhite(corner), mesh);
        // Inside the mesh (or the card) the drawing shows in either case.
        EXPECT_TRUE(isRed(pixelAt({0.0f, -0.1f, 0.0f})));
    }
}

TEST_F(VehicleRenderTest, TransitionDrawsIntoItsMovingRectangle) {
    auto vehicle = makeVehicle(kRed, true);
    vehicle->cameraMode = ModelCameraMode::trackOrbit;
    ModelView& view = vehicle->view;
    view.startTransition({20, 20, 220, 170}, {300, 200, 700, 500}, 0.6f,
                         ModelCameraMode::trackOrbit, ModelCameraMode::fixed);
    view.stepTransition(0.3f);
    ASSERT_TRUE(saveScreenshot("render", "vehicle_transition"));
    const ViewportRect& r = view.transition.currentRect;
    EXPECT_EQ(r.left, 160);
    EXPECT_EQ(r.top, 110);
    // Cleared to white inside the halfway rectangle, untouched outside it.
    EXPECT_TRUE(isWhite(readLogicalPixel(r.left + 2, r.top + 2)));
    EXPECT_EQ(readLogicalPixel(r.left - 3, r.top + 2).r, 40);
    EXPECT_EQ(readLogicalPixel(r.right + 2, r.bottom - 2).r, 40);
    EXPECT_TRUE(isRed(readLogicalPixel((r.left + r.right) / 2, (r.top + r.bottom) / 2)));
}
