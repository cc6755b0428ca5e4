// The building page through the application in-process, driven by routed presses, moves and
// releases: a model chosen in the chooser is set down by a press-drag-release on the landscape,
// picked, cloned with the toolbar and deleted again, each gesture read back from the track's
// file; without a built vehicle the chooser shows its hint and nothing is placed.

#include "gfx/Matrix4.h"
#include "platform/AtomicFile.h"
#include "support/GLTestContext.h"
#include "support/ProjectFixtures.h"
#include "support/SaveMessages.h"
#include "support/Screenshot.h"
#include "support/TrackEditorDriver.h"
#include "track/GMapEditorWidget.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

using Tab = GMapEditorWidget::Tab;

class BuildingPageTest : public ::testing::Test, public TrackEditorDriver {
protected:
    GBuildingPlacementWidget& page() { return editor().buildingPage; }

    void openBuildingPage() {
        ASSERT_TRUE(openNewTrack());
        pressTab(Tab::buildingTab);
        frames(2);
        ASSERT_EQ(editor().currentPage, &page());
    }
    void clickMiddle(const ViewportRect& r) {
        click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The track as its file holds it, read with the track's own loader.
    std::unique_ptr<GMapProject> saved() {
        auto read = std::make_unique<GMapProject>();
        EXPECT_TRUE(read->loadStream(track().currentFolder() / "metaData.mdt", true));
        return read;
    }
    // Where the middle of building `index`'s model shows in the view.
    bool buildingOnScreen(int index, int& x, int& y) {
        const Building& b = *track().buildings[static_cast<std::size_t>(index)];
        Vec3 min;
        Vec3 max;
        b.model->boundingBox(min, max);
        // The model is mirrored in z: its middle lies at z = 0.
        const float middle[4] = {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, 0.0f, 1.0f};
        float world[4] = {};
        transformPoint(modelPlacement({{b.x, b.y, b.z}, b.scale, b.bearing, b.pitch, b.twist}),
                       middle, world);
        TrackCamera& camera = track().camera;
        camera.setView(0, 0, track().vehicleStates[0]);
        float sx = 0.0f;
        float sy = 0.0f;
        if (!camera.projectToScreen({world[0], world[1], world[2]}, sx, sy)) {
            return false;
        }
        x = static_cast<int>(std::lround(sx));
        y = static_cast<int>(std::lround(sy));
        return true;
    }
    // Press on the landscape at the view's middle, drag by (dx, dy), let go.
    void placeByDrag(int dx, int dy) {
        const ViewportRect& view = page().viewRect;
        const int x = (view.left + view.right) / 2;
        const int y = (view.top + view.bottom) / 2;
        moveTo(x, y);
        frames(1);
        press(x, y);
        frames(1);
        moveTo(x + dx, y + dy);
        frames(1);
        release(x + dx, y + dy);
        frames(1);
    }
    // A press on a toolbar item, dragged by (dx, 0) and let go.
    void dragTool(BuildingTool tool, int dx) {
        const ViewportRect& bar = page().toolbarRect;
        for (const auto& item : page().toolItems) {
            if (item.tool == tool) {
                const int x = (item.left + item.right) / 2;
                const int y = (bar.top + bar.bottom) / 2;
                press(x, y);
                frames(1);
                moveTo(x + dx, y);
                frames(1);
                release(x + dx, y);
                frames(1);
                return;
            }
        }
        ADD_FAILURE() << "no such tool on the toolbar";
    }
};

} // namespace

TEST_F(BuildingPageTest, AChosenModelIsSetDownPickedClonedAndDeletedAndEachGestureIsSaved) {
    copySampleProjects(base.path(), {"2014-08-26_00004_vehicle", "2015-06-13_00002_vehicle"});
    openBuildingPage();
    GBuildingPlacementWidget& p = page();
    ASSERT_EQ(p.chooser.count(), 2);
    EXPECT_EQ(p.chosen(), &p.chooser.model(0)) << "the first built vehicle is chosen";
    EXPECT_EQ(p.mode, PlacementMode::placeMode);

    clickMiddle(p.chooser.grid.tileRect(1));
    G3DModelProject& second = p.chooser.model(1);
    ASSERT_EQ(p.chosen(), &second);
    EXPECT_EQ(p.chosenEntry, 1);

    // Press on the landscape, drag 20 right (turning it 20 degrees) and 10 up, let go.
    const ViewportRect& view = p.viewRect;
    moveTo((view.left + view.right) / 2, (view.top + view.bottom) / 2);
    frames(1);
    EXPECT_TRUE(p.preview) << "the ghost follows the mouse";
    placeByDrag(20, -10);
    {
        const std::unique_ptr<GMapProject> file = saved();
        ASSERT_EQ(file->buildingCount(), 1);
        const Building& b = *file->buildings[0];
        EXPECT_EQ(b.modelId, second.identity());
        EXPECT_NEAR(b.scale, 0.02f / second.modelSize, 1e-5f) << "0.02 units for the first";
        EXPECT_NEAR(b.bearing, 20.0f, 1e-4f);
        EXPECT_NEAR(b.x, 0.5f, 0.15f);
        EXPECT_NEAR(b.z, 0.5f, 0.15f);
    }
    ASSERT_EQ(track().buildingCount(), 1);
    EXPECT_TRUE(track().buildings[0]->selected);
    EXPECT_TRUE(p.toolbarVisible);

    // Select mode; a click beside the building picks nothing, a click on it picks it.
    clickMiddle(p.selectButton.bounds());
    EXPECT_EQ(p.mode, PlacementMode::selectMode);
    click(view.left + 40, view.bottom - 40);
    EXPECT_FALSE(track().buildings[0]->selected);
    EXPECT_FALSE(p.toolbarVisible);
    int bx = 0;
    int by = 0;
    ASSERT_TRUE(buildingOnScreen(0, bx, by));
    click(bx, by);
    ASSERT_TRUE(track().buildings[0]->selected);
    ASSERT_TRUE(p.toolbarVisible);
    frames(1);
    EXPECT_TRUE(saveScreenshot("buildingpage", "selection-toolbar"));

    // Clone and drag: the copy stays at the old place, the selected building moves on.
    const float oldX = track().buildings[0]->x;
    const float oldZ = track().buildings[0]->z;
    dragTool(BuildingTool::cloneTool, 60);
    {
        const std::unique_ptr<GMapProject> file = saved();
        ASSERT_EQ(file->buildingCount(), 2);
        EXPECT_FLOAT_EQ(file->buildings[0]->x, oldX);
        EXPECT_FLOAT_EQ(file->buildings[0]->z, oldZ);
        EXPECT_GT(std::hypot(file->buildings[1]->x - oldX, file->buildings[1]->z - oldZ), 0.02f);
        EXPECT_EQ(file->buildings[1]->modelId, second.identity());
    }
    EXPECT_FALSE(track().buildings[0]->selected);
    EXPECT_TRUE(track().buildings[1]->selected);
    EXPECT_TRUE(p.toolbarVisible);

    // Delete: the moved one goes, the copy stays.
    dragTool(BuildingTool::deleteTool, 0);
    const std::unique_ptr<GMapProject> file = saved();
    ASSERT_EQ(file->buildingCount(), 1);
    EXPECT_FLOAT_EQ(file->buildings[0]->x, oldX);
    EXPECT_FALSE(p.toolbarVisible);
}

TEST_F(BuildingPageTest, WithoutABuiltVehicleTheChooserShowsItsHintAndNothingIsPlaced) {
    openBuildingPage();
    GBuildingPlacementWidget& p = page();
    EXPECT_EQ(p.chooser.count(), 0);
    EXPECT_EQ(p.chosen(), nullptr);
    const ViewportRect& chooser = p.chooserRect;
    int dark = 0;
    for (int y = chooser.top; y < chooser.bottom; ++y) {
        for (int x = chooser.left + 10; x < chooser.right - 10; x += 2) {
            const Rgba pixel = readLogicalPixel(x, y);
            dark += pixel.r < 100 && pixel.g < 100 && pixel.b < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 50) << "the hint's picture and text";

    clickMiddle(chooser);
    EXPECT_EQ(p.mode, PlacementMode::placeMode);
    placeByDrag(20, 0);
    EXPECT_FALSE(p.preview);
    EXPECT_EQ(track().buildingCount(), 0);
    EXPECT_EQ(saved()->buildingCount(), 0);
    EXPECT_TRUE(saveScreenshot("buildingpage", "no-vehicle-hint"));
}

TEST_F(BuildingPageTest, SavesThatFailAfterGesturesAreToldOnceAndLeaveTheOldFileWhole) {
    copySampleProjects(base.path(), {"2014-08-26_00004_vehicle"});
    openBuildingPage();
    const fs::path metaData = track().currentFolder() / "metaData.mdt";
    const auto bytes = [&metaData] {
        std::ifstream file(metaData, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const std::string before = bytes();
    ASSERT_FALSE(before.empty());

    // A full disk: a building set down and then raised, one message, the file as it was.
    const std::size_t told = saveFailuresToldWhile([&] {
        setAtomicWriteByteBudgetForTesting(0);
        placeByDrag(0, 0);
        dragTool(BuildingTool::heightTool, 30);
        setAtomicWriteByteBudgetForTesting(std::nullopt);
    });
    EXPECT_EQ(told, 1u);
    EXPECT_TRUE(bytes() == before);
    ASSERT_EQ(track().buildingCount(), 1) << "the gestures stay on screen";
    const Building& b = *track().buildings[0];
    EXPECT_NEAR(b.bearing, 30.0f, 1e-4f);
    EXPECT_GE(b.y, track().buildingMinHeight);
    EXPECT_LE(b.y, track().buildingMaxHeight);

    // Room again: the next gesture writes everything.
    dragTool(BuildingTool::scaleTool, 10);
    EXPECT_EQ(saved()->buildingCount(), 1);
}

TEST_F(BuildingPageTest, FlownAwayOnARepeatingTrackTheSelectionIsEditedOnTheCopyNearestTheMiddle) {
    copySampleProjects(base.path(), {"2014-08-26_00004_vehicle"});
    openBuildingPage();
    track().repeatingTile = true;
    placeByDrag(0, 0);
    ASSERT_TRUE(page().toolbarVisible);
    const Building& b = *track().buildings[0];
    ASSERT_EQ(b.tileX, 0);
    ASSERT_EQ(b.tileZ, 0);
    const ViewportRect& view = page().viewRect;
    const float midX = static_cast<float>(view.left + view.right) * 0.5f;
    const float midY = static_cast<float>(view.top + view.bottom) * 0.5f;
    // How far from the view's middle the building's copy on tile (tileX, tileZ) shows.
    const auto offMiddle = [&](int tileX, int tileZ) {
        TrackCamera& camera = track().camera;
        camera.setView(0, 0, track().vehicleStates[0]);
        float sx = 0.0f;
        float sy = 0.0f;
        if (!camera.projectToScreen(
                {b.x + static_cast<float>(tileX), b.y, b.z + static_cast<float>(tileZ)}, sx, sy)) {
            return std::numeric_limits<float>::max();
        }
        return std::hypot(sx - midX, sy - midY);
    };

    // Fly ahead until the toolbar has moved to another copy.
    key(Key::Up, true);
    for (int frame = 0; frame < 600 && b.tileX == 0 && b.tileZ == 0; ++frame) {
        frames(1, 0.05f);
    }
    key(Key::Up, false);
    frames(1);
    ASSERT_TRUE(b.tileX != 0 || b.tileZ != 0) << "the selection stayed on its first copy";
    EXPECT_LT(offMiddle(b.tileX, b.tileZ), offMiddle(0, 0));
    const ViewportRect& bar = page().toolbarRect;
    EXPECT_TRUE(bar.left >= view.left && bar.right <= view.right && bar.top >= view.top &&
                bar.bottom <= view.bottom)
        << "the toolbar stands in the view";

    // The toolbar moves that copy: it is the one that stays under the pointer.
    const int tileX = b.tileX;
    const int tileZ = b.tileZ;
    dragTool(BuildingTool::moveTool, 40);
    EXPECT_EQ(b.tileX * 10 + b.tileZ, tileX * 10 + tileZ) << "a short move stays on that copy";
    EXPECT_EQ(saved()->buildingCount(), 1);
}
