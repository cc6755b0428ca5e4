// Tracks drawn by drawLandscape, checked on the pixels (and written as screenshots): single and
// repeating landscapes from the preview camera, the road-mask wash with the off-road hatching,
// route rings and labels, buildings and race vehicles; the labels' fading checked on the batch;
// and the GL state every view leaves behind.

#include "projects/ProjectLists.h"
#include "support/GLTestContext.h"
#include "support/RenderFixtures.h"
#include "support/Screenshot.h"
#include "track/GMapProject.h"
#include "ui/BitmapFont.h"
#include "ui/QuadBatch.h"
#include "ui/UiSkin.h"
#include "vehicle/G3DModelProject.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr ViewportRect kView{100, 60, 500, 360};
constexpr PictureColour kGrass{60, 130, 60};
constexpr PictureColour kRed{220, 30, 30};
constexpr PictureColour kWhite{255, 255, 255};

bool isWhite(const Rgba& p) {
    return p.r > 245 && p.g > 245 && p.b > 245;
}
bool isGreenish(const Rgba& p) {
    return p.g > p.r + 15 && p.g > p.b + 15;
}
bool isReddish(const Rgba& p) {
    return p.r > p.g + 40 && p.r > p.b + 40;
}
bool isDark(const Rgba& p) {
    return p.r < 50 && p.g < 50 && p.b < 50;
}
bool sameColour(const Rgba& a, const Rgba& b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

class LandscapeRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGLContext();
        useRuntimeAtlases();
        setFullViewport();
        clearWindow(40, 40, 40);
        track = makeTrack(kGrass);
    }
    void TearDown() override {
        quadBatch().empty();
        quadBatch().mode = BatchMode::Sharp2D;
    }

    void useTile(bool repeating) {
        track->repeatingTile = repeating;
        track->roadMask.wrap = repeating;
    }
    // Puts the camera of `mode` where its angles say, without moving it on.
    void useMode(TrackViewMode mode) {
        track->viewMode = mode;
        track->camera.updateCamera(0.0f);
    }
    void draw(const LandscapeFlags& flags, int player = 0) {
        track->landscape.drawLandscape(kView.left, kView.top, kView.right, kView.bottom, flags,
                                       player);
    }
    // Where a landscape point was drawn, through the camera of the last draw's viewer.
    std::pair<int, int> screenPoint(Vec3 p, int player = 0) {
        TrackCamera& camera = track->camera;
        camera.setView(0, 0, track->vehicleStates[player == 1 ? 1 : 0]);
        int x = 0;
        int y = 0;
        EXPECT_TRUE(projectToScreen(camera.modelView, camera.projection, camera.viewport, p, x, y));
        EXPECT_TRUE(x >= kView.left && x < kView.right && y >= kView.top && y < kView.bottom)
            << "point off the view: " << x << ", " << y;
        return {x, y};
    }
    Rgba pixelAt(Vec3 p, int player = 0) {
        const auto [x, y] = screenPoint(p, player);
        return readLogicalPixel(x, y);
    }

    std::unique_ptr<GMapProject> track;
};

} // namespace

TEST_F(LandscapeRenderTest, SinglePreviewDrawsOnlyTheUnitSquare) {
    useMode(TrackViewMode::preview);
    draw({});
    ASSERT_TRUE(saveScreenshot("render", "track_single_preview"));
    EXPECT_TRUE(isGreenish(pixelAt({0.5f, 0.0f, 0.5f})));
    EXPECT_TRUE(isWhite(pixelAt({0.5f, 0.0f, -0.15f})));
    EXPECT_TRUE(isWhite(pixelAt({0.5f, 0.0f, 1.12f})));
    EXPECT_EQ(readLogicalPixel(kView.left - 2, kView.top + 10).r, 40);
}

TEST_F(LandscapeRenderTest, RepeatingPreviewDrawsTheNeighbouringCopies) {
    useTile(true);
    track->camera.driftTarget = {0.8f, -0.1f, 0.8f};
    useMode(TrackViewMode::preview);
    draw({});
    ASSERT_TRUE(saveScreenshot("render", "track_repeating_preview"));
    // Ahead of the camera, past the square's far edge, the next copy's frame and grass.
    EXPECT_TRUE(isGreenish(pixelAt({0.8f, 0.0f, 1.5f})));
    const Rgba frame = pixelAt({0.8f, 0.0f, 1.005f});
    EXPECT_GT(frame.r, frame.g);
    // Fog hides the far distance.
    EXPECT_TRUE(isWhite(pixelAt({0.8f, 0.0f, 4.6f})));
}

TEST_F(LandscapeRenderTest, RoadMaskWashAndHatchingMarkTheOffRoadPatch) {
    for (int i = 20; i < 40; ++i) {
        for (int j = 10; j < 30; ++j) {
            track->roadMask.setVertexHeight(j, i, -0.01f);
        }
    }
    useMode(TrackViewMode::fly);
    const Vec3 offRoad{0.3f, 0.0f, 0.45f};
    const Vec3 road{0.7f, 0.0f, 0.45f};
    draw({});
    const Rgba plainOff = pixelAt(offRoad);
    const Rgba plainRoad = pixelAt(road);
    EXPECT_TRUE(sameColour(plainOff, plainRoad));

    LandscapeFlags flags;
    flags.showMask = true;
    flags.showOffRoad = true;
    draw(flags);
    ASSERT_TRUE(saveScreenshot("render", "track_mask_and_hatch"));
    const Rgba off = pixelAt(offRoad);
    EXPECT_FALSE(sameColour(off, pixelAt(road)));
    // The off-road wash is warm; the road keeps its colour but for a faint tint.
    EXPECT_GT(off.r, plainOff.r + 40);
    EXPECT_LT(std::abs(pixelAt(road).g - plainRoad.g), 25);
    // Along a short row of pixels the hatching's stripes come and go off the road; the road's
    // wash is even.
    const auto redRange = [&](const Vec3& centre) {
        const auto [x, y] = screenPoint(centre);
        int lowest = 255;
        int highest = 0;
        for (int dx = -12; dx <= 12; ++dx) {
            const int red = readLogicalPixel(x + dx, y).r;
            lowest = std::min(lowest, red);
            highest = std::max(highest, red);
        }
        return highest - lowest;
    };
    EXPECT_GT(redRange(offRoad), 12);
    EXPECT_LT(redRange(road), 4);
}

TEST_F(LandscapeRenderTest, RouteRingsAndLabelsShowOnTheLandscape) {
    track = makeTrack({30, 70, 30});
    const struct {
        int index;
        float x;
        float z;
    } placed[] = {{0, 0.3f, 0.65f}, {3, 0.55f, 0.35f}, {10, 0.72f, 0.62f}};
    for (const auto& p : placed) {
        RoutePoint& point = track->route[static_cast<std::size_t>(p.index)];
        point.active = true;
        point.x = p.x;
        point.z = p.z;
    }
    track->route[3].hovered = true;
    track->vehicleStates[0].nextCheckpoint = 3;
    useMode(TrackViewMode::fly);
    LandscapeFlags flags;
    flags.showRoute = true;
    flags.showRouteRings = true;
    draw(flags);
    ASSERT_TRUE(saveScreenshot("render", "track_route"));

    // The hovered ring is opaque white on the dark ground: a thin line, so the brightest pixel
    // around where it passes.
    TrackCamera& camera = track->camera;
    int x = 0;
    int y = 0;
    ASSERT_TRUE(projectToScreen(camera.modelView, camera.projection, camera.viewport,
                                {0.55f + 0.1f, 0.0f, 0.35f}, x, y));
    int brightest = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            brightest = std::max(brightest, readLogicalPixel(x + dx, y + dy).b);
        }
    }
    EXPECT_GT(brightest, 200);
    // The "START" and "FINISH" boxes are black around white text, and their sizes are kept.
    const BitmapFont& font = uiSkin().arial11Bold;
    EXPECT_EQ(track->landscape.startLabelHalfWidth, textWidth(font, "START") / 2 + 5);
    EXPECT_EQ(track->landscape.finishLabelHalfWidth, textWidth(font, "FINISH") / 2 + 5);
    ASSERT_TRUE(projectToScreen(camera.modelView, camera.projection, camera.viewport,
                                {0.3f, 0.0f, 0.65f}, x, y));
    EXPECT_TRUE(isDark(readLogicalPixel(x - track->landscape.startLabelHalfWidth + 3, y)));

    // With only the next checkpoint shown, the start keeps its plain ground.
    flags.nextCheckpointOnly = true;
    draw(flags);
    EXPECT_FALSE(isDark(readLogicalPixel(x - track->landscape.startLabelHalfWidth + 3, y)));
}

TEST_F(LandscapeRenderTest, RouteRingsShowOnEveryCopyOfARepeatingLandscapeInView) {
    track = makeTrack({30, 70, 30});
    useTile(true);
    // Near a corner, so that copies on several sides come into the view.
    RoutePoint& point = track->route[3];
    point.active = true;
    point.hovered = true;
    point.x = 0.08f;
    point.z = 0.1f;
    useMode(TrackViewMode::fly);
    LandscapeFlags flags;
    flags.showRoute = true;

    // Points around each copy's ring, where they fall inside the view: the brightest blue around
    // each, without the rings and then with them.
    constexpr int kAround = 16;
    struct Sample {
        int copy = 0; // (oz + 1) * 3 + ox + 1
        int x = 0;
        int y = 0;
        int plain = 0;
    };
    std::vector<Sample> samples;
    const auto brightest = [](int x, int y) {
        int most = 0;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                most = std::max(most, readLogicalPixel(x + dx, y + dy).b);
            }
        }
        return most;
    };
    draw(flags);
    TrackCamera& camera = track->camera;
    camera.setView(0, 0, track->vehicleStates[0]);
    for (int oz = -1; oz <= 1; ++oz) {
        for (int ox = -1; ox <= 1; ++ox) {
            for (int k = 0; k < kAround; ++k) {
                const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) /
                                    static_cast<float>(kAround);
                const Vec3 onRing{
                    point.x + static_cast<float>(ox) + point.radius * std::sin(angle), 0.0f,
                    point.z + static_cast<float>(oz) + point.radius * std::cos(angle)};
                Sample sample;
                sample.copy = (oz + 1) * 3 + ox + 1;
                if (projectToScreen(camera.modelView, camera.projection, camera.viewport, onRing,
                                    sample.x, sample.y) &&
                    sample.x >= kView.left + 3 && sample.x < kView.right - 3 &&
                    sample.y >= kView.top + 3 && sample.y < kView.bottom - 3) {
                    sample.plain = brightest(sample.x, sample.y);
                    samples.push_back(sample);
                }
            }
        }
    }
    flags.showRouteRings = true;
    draw(flags);
    ASSERT_TRUE(saveScreenshot("render", "track_route_rings_repeating"));

    // Every sampled point of a ring lies on a line at least as bright as the ground beside it,
    // and most of them clearly brighter: a copy left without its ring fails.
    std::array<int, 9> shown{};
    std::array<int, 9> sampled{};
    for (const Sample& sample : samples) {
        const int ringed = brightest(sample.x, sample.y);
        EXPECT_GE(ringed, sample.plain) << sample.x << ", " << sample.y;
        ++sampled[static_cast<std::size_t>(sample.copy)];
        shown[static_cast<std::size_t>(sample.copy)] += ringed > sample.plain + 40 ? 1 : 0;
    }
    int copiesSeen = 0;
    for (int copy = 0; copy < 9; ++copy) {
        if (sampled[static_cast<std::size_t>(copy)] > 0) {
            ++copiesSeen;
            EXPECT_GE(2 * shown[static_cast<std::size_t>(copy)],
                      sampled[static_cast<std::size_t>(copy)])
                << "copy " << copy;
        }
    }
    EXPECT_GE(copiesSeen, 2);
}

TEST_F(LandscapeRenderTest, LabelsFadeWithDistanceAsTheFogDoes) {
    // The repeating preview: fog from 0.4 to 3, so a label beyond 3.6 is gone.
    useTile(true);
    useMode(TrackViewMode::preview);
    TrackCamera& camera = track->camera;
    QuadBatch& batch = quadBatch();
    const Vec3 eye = camera.driftEye;
    const float heading = camera.driftHeading;
    // Transparency of a label `ahead` units in front of the eye, -1 when nothing is drawn.
    const auto labelAlpha = [&](float ahead) {
        camera.setView(0, 0, track->vehicleStates[0]);
        camera.setProjection(kView.left, kView.top, kView.right, kView.bottom);
        setBatchMode(BatchMode::Sharp2D);
        batch.empty();
        track->landscape.drawRouteLabel(eye.x + std::sin(heading) * ahead,
                                        eye.z + std::cos(heading) * ahead, 4);
        int alpha = -1;
        for (int vertex = 0; vertex < batch.vertexCount; ++vertex) {
            const int a = batch.colours[vertex * 4 + 3];
            EXPECT_TRUE(alpha < 0 || alpha == a);
            alpha = a;
        }
        batch.empty();
        return alpha;
    };
    EXPECT_EQ(labelAlpha(0.3f), 255); // nearer than the fog start
    const int middle = labelAlpha(1.5f);
    EXPECT_GT(middle, 0);
    EXPECT_LT(middle, 255);
    EXPECT_EQ(labelAlpha(4.0f), -1);  // beyond 1.2 x the fog end: faded out, so not drawn
    EXPECT_EQ(labelAlpha(-1.0f), -1); // behind the eye
}

TEST_F(LandscapeRenderTest, BuildingsStandOnEveryCopyTintedWhenHighlighted) {
    auto red = makeVehicle(kRed, true);
    auto white = makeVehicle(kWhite, true);
    const auto place = [&](G3DModelProject* model, float x, float z) {
        auto building = std::make_unique<Building>();
        building->model = model;
        building->x = x;
        building->y = 0.1f;
        building->z = z;
        building->scale = 0.3f;
        building->bearing = 30.0f;
        track->buildings.push_back(std::move(building));
    };
    place(red.get(), 0.35f, 0.4f);
    place(white.get(), 0.65f, 0.4f);
    place(white.get(), 0.65f, 0.7f);
    track->buildings[2]->selected = true;
    useMode(TrackViewMode::fly);
    LandscapeFlags flags;
    draw(flags);
    EXPECT_TRUE(isReddish(pixelAt({0.35f, 0.1f, 0.4f})));
    EXPECT_TRUE(isWhite(pixelAt({0.65f, 0.1f, 0.7f})));
    flags.highlightBuildings = true;
    draw(flags);
    ASSERT_TRUE(saveScreenshot("render", "track_buildings"));
    EXPECT_TRUE(isWhite(pixelAt({0.65f, 0.1f, 0.4f})));
    EXPECT_TRUE(isReddish(pixelAt({0.65f, 0.1f, 0.7f})));

    // On a repeating landscape each building also stands on the neighbouring copies.
    useTile(true);
    track->camera.flyGround = {0.35f, 0.0f, 0.9f};
    track->camera.flyHeading = 0.0f;
    useMode(TrackViewMode::fly);
    draw({});
    ASSERT_TRUE(saveScreenshot("render", "track_buildings_repeating"));
    EXPECT_TRUE(isReddish(pixelAt({0.35f, 0.1f, 1.4f})));
}

TEST_F(LandscapeRenderTest, RaceShowsTheOtherVehicleButNotTheViewersOwnInFirstPerson) {
    ProjectLists lists;
    lists.projects.push_back(makeVehicle(kRed, true));
    track->projectLists = &lists;
    track->onePlayer = false;
    // Both players look from the same place at vehicle A; B stands beside it.
    for (VehicleState& state : track->vehicleStates) {
        state.vehicleIndex = 0;
        state.vehicleScale = 0.1f;
        state.eye[0] = 0.5f;
        state.eye[1] = 0.1f;
        state.eye[2] = 0.2f;
        state.target[0] = 0.5f;
        state.target[1] = 0.0f;
        state.target[2] = 0.5f;
        state.heading = 0.0f;
    }
    VehicleState& a = track->vehicleStates[0];
    VehicleState& b = track->vehicleStates[1];
    a.position[0] = 0.5f;
    a.position[2] = 0.5f;
    b.position[0] = 0.6f;
    b.position[2] = 0.5f;
    const Vec3 aCentre{0.5f, a.thirdPersonHeight, 0.5f};
    const Vec3 bCentre{0.6f, b.thirdPersonHeight, 0.5f};
    track->viewMode = TrackViewMode::race;

    const struct {
        bool aFirstPerson;
        int player;
        bool aShown;
    } cases[] = {{false, 0, true}, {true, 0, false}, {true, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "first person " << c.aFirstPerson << " player " << c.player);
        a.firstPerson = c.aFirstPerson;
        a.position[1] = c.aFirstPerson ? a.thirdPersonHeight - a.firstPersonHeight : 0.0f;
        draw({}, c.player);
        EXPECT_EQ(isReddish(pixelAt(aCentre, c.player)), c.aShown);
        EXPECT_TRUE(isReddish(pixelAt(bCentre, c.player)));
    }
    ASSERT_TRUE(saveScreenshot("render", "track_race"));
}

TEST_F(LandscapeRenderTest, EveryViewLeavesTheGLStateAsItFoundIt) {
    auto vehicle = makeVehicle(kRed, true);
    track->route[0].active = true;
    track->landscape.cursorVisible = true;
    LandscapeFlags everything;
    everything.showRoute = true;
    everything.showCursor = true;
    everything.cursorRings = true;
    everything.showOffRoad = true;
    everything.showMask = true;
    everything.showRouteRings = true;
    const struct {
        const char* name;
        std::function<void()> draw;
    } views[] = {
        {"landscape", [&] { draw(everything); }},
        {"vehicle",
         [&] {
             vehicle->drawPreview(0.0f, {10, 10, 200, 200});
         }},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.name);
        setViewport(5, 6, 300, 200);
        const ViewportRect viewport = quadBatch().viewport;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_FOG);
        glFogf(GL_FOG_START, 7.0f);
        glEnable(GL_SCISSOR_TEST);
        glScissor(1, 2, 30, 40);
        glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
        glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
        quadBatch().mode = BatchMode::Smooth2D;
        GLTexture atlasStandIn;
        bindTexture(&atlasStandIn);
        GLint viewportBefore[4];
        glGetIntegerv(GL_VIEWPORT, viewportBefore);

        view.draw();

        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_FOG));
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
        GLfloat fogStart = 0.0f;
        glGetFloatv(GL_FOG_START, &fogStart);
        EXPECT_EQ(fogStart, 7.0f);
        GLint scissor[4];
        glGetIntegerv(GL_SCISSOR_BOX, scissor);
        EXPECT_EQ(scissor[2], 30);
        GLint after[4];
        glGetIntegerv(GL_VIEWPORT, after);
        EXPECT_EQ(after[0], viewportBefore[0]);
        EXPECT_EQ(after[3], viewportBefore[3]);
        EXPECT_EQ(quadBatch().viewport.right, viewport.right);
        GLfloat clear[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        EXPECT_EQ(clear[2], 0.75f);
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[0], 0.5f);
        EXPECT_EQ(quadBatch().mode, BatchMode::Smooth2D);
        EXPECT_EQ(boundTexture(), &atlasStandIn);
        GLint boundName = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundName);
        EXPECT_EQ(static_cast<GLuint>(boundName), atlasStandIn.name);
        EXPECT_EQ(quadBatch().triangleCount, 0);
        // The road mask's texture unit is off again, and the first unit the active one.
        GLint activeUnit = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
        EXPECT_EQ(activeUnit, GL_TEXTURE0);
        glActiveTexture(GL_TEXTURE1);
        const bool secondUnitOn = glIsEnabled(GL_TEXTURE_2D) || glIsEnabled(GL_TEXTURE_GEN_S);
        glActiveTexture(GL_TEXTURE0);
        EXPECT_FALSE(secondUnitOn);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    glDisable(GL_FOG);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    setFullViewport();
}

TEST_F(LandscapeRenderTest, FlyViewShowsGroundWithoutHolesWhereTheFogLetsItThrough) {
    // The fly camera sees the least of the nine copies: most blocks lie outside its view or past
    // its fog, and none of the ground in front of it may go missing with them.
    useTile(true);
    for (const float heading : {0.0f, 0.8f, 2.5f, 4.0f}) {
        SCOPED_TRACE(heading);
        track->camera.flyHeading = heading;
        track->camera.flyGround = {0.93f, 0.0f, 0.07f};
        useMode(TrackViewMode::fly);
        draw({});
        const int bottom = kView.bottom - 2;
        for (int y = bottom - 60; y <= bottom; y += 6) {
            for (int x = kView.left + 1; x < kView.right; x += 8) {
                ASSERT_FALSE(isWhite(readLogicalPixel(x, y))) << x << ", " << y;
            }
        }
    }
    ASSERT_TRUE(saveScreenshot("render", "track_fly_repeating"));
}

TEST_F(LandscapeRenderTest, DrawingCountsNoCheckpointInAnyView) {
    for (const int entry : {1, 2}) {
        RoutePoint& point = track->route[static_cast<std::size_t>(entry)];
        point.active = true;
        point.x = 0.5f;
        point.z = 0.3f * static_cast<float>(entry);
    }
    VehicleState& a = track->vehicleStates[0];
    a.position[0] = 0.5f;
    a.position[2] = 0.3f;
    // The race counts them (race/RaceRules); the renderer only shows the next one.
    for (const TrackViewMode mode :
         {TrackViewMode::preview, TrackViewMode::fly, TrackViewMode::race}) {
        useMode(mode);
        draw({});
        EXPECT_EQ(a.nextCheckpoint, 1) << "mode " << static_cast<int>(mode);
    }
}
