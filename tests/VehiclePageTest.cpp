// The track editor's vehicle page: the height bar's and the camera dials' mappings at their
// ends, the strip's entries, and, in-process, the flights to and from the page, the split into
// two players and back, the settings its drags write and save, an empty strip, and driving
// there without counting laps.

#include "platform/AtomicFile.h"
#include "race/CraftDials.h"
#include "race/GMapCraftWidget.h"
#include "race/VehicleStrip.h"
#include "support/GLTestContext.h"
#include "support/ProjectFixtures.h"
#include "support/SaveMessages.h"
#include "support/Screenshot.h"
#include "support/TrackEditorDriver.h"
#include "track/GMapProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>

namespace fs = std::filesystem;

namespace {

using Tab = GMapEditorWidget::Tab;

constexpr float kPi = std::numbers::pi_v<float>;
// The sample vehicles in the order the project list holds them.
constexpr const char* kCar = "2014-08-26_00004_vehicle";
constexpr const char* kBus = "2016-02-20_00001_vehicle";
constexpr ProjectIdentity kBusIdentity{2016, 2, 20, 1};
constexpr ProjectIdentity kCarIdentity{2014, 8, 26, 4};

int middleX(const ViewportRect& r) {
    return (r.left + r.right) / 2;
}
int middleY(const ViewportRect& r) {
    return (r.top + r.bottom) / 2;
}

} // namespace

TEST(CraftDials, TheHeightBarGivesItsEndsAndClampsBeyondThem) {
    const HeightBar bar{100.0f, 236.0f};
    const struct {
        float y;
        float height;
    } cases[] = {{114.0f, 0.1f},    {222.0f, 0.003f}, {0.0f, 0.1f},     {100.0f, 0.1f},
                 {1000.0f, 0.003f}, {236.0f, 0.003f}, {168.0f, 0.0515f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_NEAR(bar.heightAt(c.y), c.height, 1e-6f);
    }
    // The craft stands where a press would set its height.
    for (const float height : {0.1f, 0.003f, 0.04f}) {
        EXPECT_NEAR(bar.heightAt(bar.yOf(height)), height, 1e-5f);
    }
    EXPECT_FLOAT_EQ(bar.yOf(0.1f), 114.0f);
    EXPECT_FLOAT_EQ(bar.yOf(0.003f), 222.0f);
}

TEST(CraftDials, DialReadingsInEveryQuarterStayInTheirRanges) {
    // Centre (200, 200), radii 46 ... 126: a range of 80 units for 0.04 ... 0.5.
    const ViewDial dial{200.0f, 200.0f, 46.0f, 126.0f};
    const float perUnit = (ViewDial::kMaxDistance - ViewDial::kMinDistance) / 80.0f;
    const struct {
        const char* where;
        float x, y;
        float elevation;
        float distance;
    } cases[] = {
        // Up and left: the angle and the distance from the centre.
        {"45 degrees, halfway out", 200.0f - 86.0f / std::numbers::sqrt2_v<float>,
         200.0f - 86.0f / std::numbers::sqrt2_v<float>, kPi / 4.0f, 0.27f},
        {"inside the shortest radius", 190.0f, 190.0f, kPi / 4.0f, 0.04f},
        {"far beyond the longest", 0.0f, 0.0f, kPi / 4.0f, 0.5f},
        // Straight left, on the centre's level and below it: level, the distance from the
        // horizontal offset.
        {"straight left", 100.0f, 200.0f, 0.001f, 0.04f + 54.0f * perUnit},
        {"left and below", 100.0f, 260.0f, 0.001f, 0.04f + 54.0f * perUnit},
        // Straight above: the steepest angle, the distance from the vertical offset.
        {"straight above", 200.0f, 120.0f, 1.5697963f, 0.04f + 34.0f * perUnit},
        {"far above and right", 900.0f, -900.0f, 1.5697963f, 0.5f},
        // Below and right: the nearest distance, the angle from the direction.
        {"below and right", 230.0f, 210.0f, kPi / 2.0f - std::atan2(10.0f, 30.0f), 0.04f},
        {"straight below", 200.0f, 300.0f, 0.001f, 0.04f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const DialReading reading = dial.readingAt(c.x, c.y);
        EXPECT_NEAR(reading.elevation, c.elevation, 1e-4f);
        EXPECT_NEAR(reading.distance, c.distance, 1e-4f);
    }
    EXPECT_FLOAT_EQ(dial.radiusOf(0.04f), 46.0f);
    EXPECT_FLOAT_EQ(dial.radiusOf(0.5f), 126.0f);
}

TEST(VehicleStrip, EntriesAre160WideUntilTheyMustShareTheWidth) {
    VehicleStrip strip;
    strip.layout({20, 0, 520, 80}); // 500 wide
    EXPECT_EQ(strip.entryAt(100), -1) << "no entries";

    const struct {
        int count;
        int x;
        int entry;
    } cases[] = {
        {3, 20, 0},  {3, 179, 0},  {3, 180, 1}, {3, 499, 2}, {3, 519, 2},
        {3, 0, 0},   {3, 9000, 2}, {4, 20, 0},  {4, 144, 0}, {4, 145, 1},
        {4, 519, 3}, {1, 400, 0},  {6, 353, 3}, {6, 354, 4}, {6, -50, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " entries, x " << c.x);
        strip.stripVehicles.assign(static_cast<std::size_t>(c.count), 0);
        strip.stripCount = c.count;
        EXPECT_EQ(strip.entryAt(c.x), c.entry);
        // Where entries are drawn, the entry chosen is the one under the point.
        if (c.x >= 20 && c.x < strip.entryRect(c.count - 1).right) {
            const ViewportRect r = strip.entryRect(c.entry);
            EXPECT_GE(c.x, r.left);
            EXPECT_LT(c.x, r.right);
        }
    }
}

namespace {

class VehiclePageTest : public ::testing::Test, public TrackEditorDriver {
protected:
    // A new track with the vehicle page on show.
    void openVehiclePage() {
        ASSERT_TRUE(openNewTrack());
        pressTab(Tab::vehicleTab);
        finishFlight();
        ASSERT_EQ(editor().currentPage, &page());
        ASSERT_FALSE(page().tabTransitionActive);
    }
    void withSampleVehicles() { copySampleProjects(base.path(), {kCar, kBus}); }
    GMapCraftWidget& page() { return editor().vehiclePage; }
    VehicleState& vehicle(int player) { return track().vehicleStates[player]; }
    void clickIn(const ViewportRect& r) { click(middleX(r), middleY(r)); }
    // Two players, split, with B selected.
    void splitAndSelectB() {
        clickIn(page().twoPlayerArea);
        frames(25);
        ASSERT_EQ(page().splitState, SplitState::split);
        clickIn(page().viewB);
        ASSERT_EQ(track().selectedPlayer, 1);
    }
    // The track as its file holds it, read with the track's own loader.
    std::unique_ptr<GMapProject> saved() {
        auto read = std::make_unique<GMapProject>();
        EXPECT_TRUE(read->loadStream(track().currentFolder() / "metaData.mdt", true));
        return read;
    }
    std::string fileBytes() {
        std::ifstream file(track().currentFolder() / "metaData.mdt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
};

} // namespace

TEST_F(VehiclePageTest, TheTabFliesInFromThePageOnShowAndHandsOverToAndFromTheRace) {
    ASSERT_TRUE(openNewTrack());
    EXPECT_EQ(editor().tabBar.marks[Tab::vehicleTab], 0) << "the tab is no longer faded";
    const ViewportRect pictureView = editor().picturePage.trackViewRect();
    pressTab(Tab::vehicleTab);
    EXPECT_EQ(editor().currentPage, &page());
    EXPECT_TRUE(page().tabTransitionActive);
    EXPECT_EQ(track().camera.fromRect, pictureView);
    EXPECT_EQ(track().camera.toRect, page().viewA);
    finishFlight();
    EXPECT_FALSE(page().tabTransitionActive);
    EXPECT_EQ(track().viewMode, TrackViewMode::race);

    // Into the race, from the vehicle page's view: a new race with its countdown.
    const ViewportRect vehicleView = page().viewA;
    pressTab(Tab::raceTab);
    EXPECT_EQ(editor().currentPage, &editor().racePage);
    EXPECT_TRUE(editor().racePage.tabTransitionActive);
    EXPECT_EQ(track().camera.fromRect, vehicleView);
    EXPECT_TRUE(editor().racePage.countdown.running);
    finishFlight();

    // Back to the vehicle page, then out to the picture page: the page stays until it lands.
    pressTab(Tab::vehicleTab);
    EXPECT_EQ(editor().currentPage, &page());
    EXPECT_EQ(track().camera.fromRect, editor().racePage.viewA);
    finishFlight();
    pressTab(Tab::pictureTab);
    EXPECT_EQ(editor().currentPage, &page());
    EXPECT_EQ(page().tabTransitionAction, GRaceViewWidget::TabTransitionAction::leaveRace);
    EXPECT_EQ(track().camera.toRect, pictureView);
    finishFlight();
    EXPECT_EQ(editor().currentPage, &editor().picturePage);
    EXPECT_EQ(track().viewMode, TrackViewMode::fly);
}

TEST_F(VehiclePageTest, TwoPlayersSplitInFourTenthsOfASecondAndOnePlayerJoinsAndSelectsA) {
    openVehiclePage();
    ASSERT_TRUE(track().onePlayer);
    EXPECT_EQ(page().splitState, SplitState::single);
    const ViewportRect whole = page().viewA;

    clickIn(page().twoPlayerArea); // a frame of the press and one of the release
    EXPECT_EQ(page().splitState, SplitState::splitting);
    EXPECT_FALSE(saved()->onePlayer) << "saved at the press";
    frames(17); // 0.38 s
    EXPECT_EQ(page().splitState, SplitState::splitting);
    EXPECT_LT(page().viewA.right, whole.right);
    EXPECT_GT(page().viewB.right, page().viewB.left);
    frames(2); // 0.42 s
    EXPECT_EQ(page().splitState, SplitState::split);
    EXPECT_LT(page().viewA.right, page().viewB.left);
    EXPECT_GT(page().viewB.right - page().viewB.left, 400);

    // Choosing player B, then one player again: A is selected and the track saved at once.
    clickIn(page().viewB);
    EXPECT_EQ(track().selectedPlayer, 1);
    clickIn(page().onePlayerArea);
    EXPECT_EQ(track().selectedPlayer, 0);
    EXPECT_EQ(page().splitState, SplitState::joining);
    EXPECT_TRUE(saved()->onePlayer);
    frames(19);
    EXPECT_EQ(page().splitState, SplitState::single);
    EXPECT_EQ(page().viewA, whole);

    // The race takes the page's choice.
    clickIn(page().twoPlayerArea);
    frames(25);
    pressTab(Tab::raceTab);
    EXPECT_EQ(editor().racePage.splitState, SplitState::split);
}

TEST_F(VehiclePageTest, TheSpeedSliderChangesBothPlayersAndEveryDragStaysInRange) {
    openVehiclePage();
    splitAndSelectB();
    GMapCraftWidget& p = page();

    // Speed: both players, although B is selected; far past either end of the track.
    const RangeSlider& speed = p.speedSlider;
    press(speed.bar.trackStart + 10, middleY(speed.bar.bounds()));
    moveTo(-500, 300);
    frames(1);
    EXPECT_FLOAT_EQ(vehicle(0).topSpeed, GMapCraftWidget::kMinTopSpeed);
    EXPECT_FLOAT_EQ(vehicle(1).topSpeed, GMapCraftWidget::kMinTopSpeed);
    moveTo(5000, 300);
    frames(1);
    EXPECT_FLOAT_EQ(vehicle(0).topSpeed, GMapCraftWidget::kMaxTopSpeed);
    EXPECT_FLOAT_EQ(vehicle(1).topSpeed, GMapCraftWidget::kMaxTopSpeed);
    release(5000, 300);
    EXPECT_FLOAT_EQ(saved()->vehicleStates[0].topSpeed, GMapCraftWidget::kMaxTopSpeed);
    EXPECT_FLOAT_EQ(saved()->vehicleStates[1].topSpeed, GMapCraftWidget::kMaxTopSpeed);

    // Size: the selected player's only.
    const float scaleOfA = vehicle(0).vehicleScale;
    const RangeSlider& size = p.sizeSlider;
    press(size.bar.trackEnd - 5, middleY(size.bar.bounds()));
    moveTo(-500, 0);
    frames(1);
    EXPECT_FLOAT_EQ(vehicle(1).vehicleScale, GMapCraftWidget::kMinVehicleScale);
    EXPECT_FLOAT_EQ(vehicle(0).vehicleScale, scaleOfA);
    release(-500, 0);

    // The height bar: the top and the bottom, and beyond them.
    vehicle(1).firstPerson = true;
    press(middleX(p.heightBarRect), middleY(p.heightBarRect));
    EXPECT_FALSE(vehicle(1).firstPerson);
    moveTo(middleX(p.heightBarRect), -400);
    frames(1);
    EXPECT_FLOAT_EQ(vehicle(1).thirdPersonHeight, HeightBar::kHeightAtTop);
    moveTo(middleX(p.heightBarRect), 4000);
    frames(1);
    EXPECT_FLOAT_EQ(vehicle(1).thirdPersonHeight, HeightBar::kHeightAtBottom);
    release(middleX(p.heightBarRect), 4000);
    EXPECT_FLOAT_EQ(saved()->vehicleStates[1].thirdPersonHeight, HeightBar::kHeightAtBottom);

    // The dials, dragged all over the window: every value within its range; the first-person
    // dial chooses first person and the third-person dial third person.
    const auto dragAround = [&](const ViewportRect& area, bool firstPerson) {
        press(middleX(area), middleY(area));
        EXPECT_EQ(vehicle(1).firstPerson, firstPerson);
        for (const auto& [x, y] : {std::pair{-300, -300},
                                   {2000, -300},
                                   {2000, 2000},
                                   {-300, 2000},
                                   {middleX(area), middleY(area)}}) {
            moveTo(x, y);
            frames(1);
            const VehicleState& b = vehicle(1);
            const float distance = firstPerson ? b.firstPersonLookDistance : b.thirdPersonDistance;
            const float angle = firstPerson ? b.firstPersonPitch : b.thirdPersonElevation;
            EXPECT_GE(distance, ViewDial::kMinDistance);
            EXPECT_LE(distance, ViewDial::kMaxDistance);
            EXPECT_GE(angle, ViewDial::kMinElevation);
            EXPECT_LE(angle, ViewDial::kMaxElevation);
            if (firstPerson) {
                EXPECT_GE(b.firstPersonHeight, GMapCraftWidget::kMinFirstPersonHeight);
            }
        }
        release(middleX(area), middleY(area));
    };
    dragAround(p.firstPersonPressArea, true);
    EXPECT_TRUE(saved()->vehicleStates[1].firstPerson);
    dragAround(p.thirdPersonPressArea, false);
    EXPECT_FALSE(saved()->vehicleStates[1].firstPerson);
    EXPECT_FALSE(vehicle(0).firstPerson) << "A's camera was never touched";
}

TEST_F(VehiclePageTest, TheStripChoosesTheSelectedPlayersVehicleInListOrder) {
    withSampleVehicles();
    openVehiclePage();
    GMapCraftWidget& p = page();
    ASSERT_EQ(p.strip.stripCount, 2);
    const auto& projects = app->lists().projects;
    EXPECT_EQ(projects[static_cast<std::size_t>(p.strip.stripVehicles[0])]->identity(),
              kCarIdentity);
    EXPECT_EQ(projects[static_cast<std::size_t>(p.strip.stripVehicles[1])]->identity(),
              kBusIdentity);
    EXPECT_EQ(p.stripSelection, 0) << "a new track's players drive the car";

    splitAndSelectB();
    clickIn(p.strip.entryRect(1));
    EXPECT_EQ(vehicle(1).vehicleId, kBusIdentity);
    EXPECT_EQ(vehicle(1).vehicleIndex, p.strip.stripVehicles[1]);
    EXPECT_TRUE(vehicle(1).vehicleChosen);
    EXPECT_EQ(p.stripSelection, 1);
    EXPECT_EQ(vehicle(0).vehicleId, kCarIdentity);
    const auto file = saved();
    EXPECT_EQ(file->vehicleStates[1].vehicleId, kBusIdentity);
    EXPECT_EQ(file->vehicleStates[0].vehicleId, kCarIdentity);

    // Selecting A shows A's vehicle in the strip.
    clickIn(p.viewA);
    EXPECT_EQ(p.stripSelection, 0);
}

TEST_F(VehiclePageTest, WithoutVehiclesTheStripSaysSoAndItsPressesChangeNothing) {
    openVehiclePage();
    GMapCraftWidget& p = page();
    EXPECT_EQ(p.strip.stripCount, 0);
    vehicle(0).firstPerson = true;
    const ProjectIdentity before = vehicle(0).vehicleId;
    const std::string file = fileBytes();
    clickIn(p.strip.rect);
    EXPECT_TRUE(vehicle(0).firstPerson);
    EXPECT_EQ(vehicle(0).vehicleId, before);
    EXPECT_FALSE(p.stripDrag.held);
    EXPECT_EQ(fileBytes(), file);

    // The hint: light pixels (the picture and the words) on the strip's dark ground.
    frames(1);
    int light = 0;
    const ViewportRect& r = p.strip.rect;
    for (int y = r.top; y < r.bottom; y += 2) {
        for (int x = r.left; x < r.right; x += 2) {
            const Rgba c = readLogicalPixel(x, y);
            light += c.r > 120 && c.g > 120 && c.b > 120 ? 1 : 0;
        }
    }
    EXPECT_GT(light, 20);
    EXPECT_TRUE(saveScreenshot("vehiclepage", "empty-strip"));
}

TEST_F(VehiclePageTest, LapsDrivenHereAreNotCountedAndSetNoRecord) {
    openVehiclePage();
    for (RoutePoint& point : track().route) {
        point.active = false;
    }
    const float places[2][2] = {{0.5f, 0.3f}, {0.5f, 0.7f}};
    for (int entry = 1; entry <= 2; ++entry) {
        RoutePoint& point = track().route[static_cast<std::size_t>(entry)];
        point.active = true;
        point.x = places[entry - 1][0];
        point.z = places[entry - 1][1];
    }
    vehicle(0).nextCheckpoint = 1;
    for (int round = 0; round < 3; ++round) {
        for (int entry = 1; entry <= 2; ++entry) {
            vehicle(0).position[0] = places[entry - 1][0];
            vehicle(0).position[2] = places[entry - 1][1];
            frames(2);
        }
    }
    EXPECT_EQ(vehicle(0).lapsDone, 0);
    EXPECT_EQ(vehicle(0).lapTime, 0.0f);
    EXPECT_FALSE(track().hasRecord);
    EXPECT_FALSE(saved()->hasRecord);
}

TEST_F(VehiclePageTest, ASaveThatFailsAtTheEndOfADragIsToldOnceAndLeavesTheFileWhole) {
    openVehiclePage();
    const std::string before = fileBytes();
    ASSERT_FALSE(before.empty());
    const RangeSlider& speed = page().speedSlider;
    const int y = middleY(speed.bar.bounds());
    const std::size_t told = saveFailuresToldWhile([&] {
        setAtomicWriteByteBudgetForTesting(0);
        for (const int x : {speed.bar.trackStart, speed.bar.trackEnd}) {
            press(x, y);
            frames(1);
            release(x, y);
        }
        setAtomicWriteByteBudgetForTesting(std::nullopt);
    });
    EXPECT_EQ(told, 1u);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_FLOAT_EQ(vehicle(1).topSpeed, GMapCraftWidget::kMaxTopSpeed) << "still on screen";
}
