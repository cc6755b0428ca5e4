// What the building page does to a track's buildings, without the screen: the toolbar's drags
// and their limits, pitch and twist set back by a press that does not move, cloning, deleting,
// where a new building goes in the list and how large it is, and picking a building on any copy
// of a repeating landscape.

#include "race/BuildingEdits.h"
#include "race/BuildingPicker.h"
#include "support/MadeModels.h"
#include "track/BuildingBudget.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Each test gets a fresh fixture: an empty track, two models that buildings point at without
// owning, and the placement defaults that one edit leaves for the next.
class BuildingEditsTest : public ::testing::Test {
protected:
    BuildingEditsTest() {
        // The sizes differ so that a building's size, its model size times its scale, cannot be
        // mistaken for the scale: at scale 0.2 the small model gives 0.02 and the large one 0.05.
        small.modelSize = 0.1f;
        large.modelSize = 0.25f;
        small.number = 1;
        large.number = 2;
    }

    // Fills the fields directly instead of going through BuildingEdits::place, so the selection
    // and `next` stay untouched and the list keeps the order of the calls. The reference survives
    // later additions, because the list holds pointers, but not a clear() or the building's
    // deletion.
    Building& add(G3DModelProject& model, float x, float z, float scale = 0.2f) {
        auto building = std::make_unique<Building>();
        building->model = &model;
        building->modelId = model.identity();
        building->x = x;
        building->z = z;
        building->scale = scale;
        track.buildings.push_back(std::move(building));
        return *track.buildings.back();
    }
    // Looks the building up by its present position; cloning, deleting and placing shift
    // positions, so an index from before such an edit may mean another building.
    Building& at(std::size_t i) { return *track.buildings[i]; }
    // A whole drag of `tool` over the selection: press, one motion, release.
    void drag(BuildingTool tool, const DragMotion& motion, bool moved = true) {
        // The result is dropped here; a test that needs to know whether a clone was refused calls
        // startDrag itself.
        BuildingEdits::startDrag(track, tool);
        BuildingEdits::applyDrag(track, tool, motion);
        BuildingEdits::endDrag(track, tool, moved, next);
    }

    GMapProject track;
    G3DModelProject small;
    G3DModelProject large;
    // Written by selectAlone and endDrag, read by place.
    PlacementDefaults next;
};

} // namespace

TEST_F(BuildingEditsTest, APitchOrTwistPressThatDoesNotMoveSetsItBackToZero) {
    struct Case {
        BuildingTool tool;
        bool moved;
        float pitch; // afterwards, from 30 and 40 with a motion of (5, 7)
        float twist;
    };
    // The first motion component turns pitch, 30 + 5 = 35, and the second turns twist, 40 + 7 =
    // 47. In each case the other angle must keep its value.
    const Case cases[] = {{BuildingTool::pitchTool, false, 0.0f, 40.0f},
                          {BuildingTool::twistTool, false, 30.0f, 0.0f},
                          {BuildingTool::pitchTool, true, 35.0f, 40.0f},
                          {BuildingTool::twistTool, true, 30.0f, 47.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tool) * 10 + (c.moved ? 1 : 0));
        // The cases share one track, so each starts from an empty list; references from the
        // previous round are dead after this.
        track.buildings.clear();
        Building& picked = add(small, 0.5f, 0.5f);
        Building& other = add(small, 0.2f, 0.2f);
        picked.selected = true;
        // Both buildings start with equal angles, so only the selection can explain a difference
        // afterwards.
        picked.pitch = other.pitch = 30.0f;
        picked.twist = other.twist = 40.0f;
        drag(c.tool, {c.moved ? 5.0f : 0.0f, c.moved ? 7.0f : 0.0f, {}}, c.moved);
        EXPECT_FLOAT_EQ(picked.pitch, c.pitch);
        EXPECT_FLOAT_EQ(picked.twist, c.twist);
        EXPECT_FLOAT_EQ(other.pitch, 30.0f) << "not selected";
        EXPECT_FLOAT_EQ(other.twist, 40.0f);
    }
}

TEST_F(BuildingEditsTest, ACloneLeavesUnselectedCopiesAtTheOldPlaceAndMovesTheSelection) {
    add(small, 0.1f, 0.1f).selected = true;
    add(large, 0.3f, 0.3f);
    add(large, 0.5f, 0.6f).selected = true;
    drag(BuildingTool::cloneTool, {0.0f, 0.0f, {0.2f, 0.0f, 0.1f}});

    // Three buildings, two of them selected, make five.
    ASSERT_EQ(track.buildingCount(), 5);
    // Each copy just before the building it was made from.
    const struct {
        // The selected rows are the originals after the shift of (0.2, 0.1): (0.1, 0.1) goes to
        // (0.3, 0.2) and (0.5, 0.6) to (0.7, 0.7).
        G3DModelProject* model;
        bool selected;
        float x, z;
    } expected[] = {{&small, false, 0.1f, 0.1f},
                    {&small, true, 0.3f, 0.2f},
                    {&large, false, 0.3f, 0.3f},
                    {&large, false, 0.5f, 0.6f},
                    {&large, true, 0.7f, 0.7f}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(at(i).model, expected[i].model);
        EXPECT_EQ(at(i).selected, expected[i].selected);
        EXPECT_NEAR(at(i).x, expected[i].x, 1e-5f);
        EXPECT_NEAR(at(i).z, expected[i].z, 1e-5f);
        EXPECT_FALSE(at(i).hovered);
    }

    // The clone left the originals selected, at positions 1 and 4, so these two go and the copies
    // move up around the untouched building.
    drag(BuildingTool::deleteTool, {});
    ASSERT_EQ(track.buildingCount(), 3);
    EXPECT_EQ(BuildingEdits::selectedCount(track), 0);
    EXPECT_NEAR(at(2).x, 0.5f, 1e-5f) << "the copies stay";
}

TEST_F(BuildingEditsTest, ACloneThatWouldPassTheDrawingBudgetIsNotMade) {
    ASSERT_GT(addLatticeMesh(large, 65535), 0);
    const std::int64_t each = drawnTriangles(large);
    // The division rounds down, so `fit` large buildings stay within the budget and one more
    // passes it.
    const auto fit = static_cast<int>(kBuildingTriangleBudget / each);
    // The erase further down removes position 1, which must be a second large building and not the
    // selected small one.
    ASSERT_GT(fit, 1);
    for (int i = 0; i < fit; ++i) {
        add(large, 0.1f, 0.1f);
    }
    at(0).selected = true;
    add(small, 0.5f, 0.5f).selected = true; // no mesh: costs nothing to draw

    // The result is false as soon as one selected building could not be copied, even though the
    // other one was.
    EXPECT_FALSE(BuildingEdits::startDrag(track, BuildingTool::cloneTool));
    // `fit` large buildings, one small one and the small one's copy.
    EXPECT_EQ(track.buildingCount(), fit + 2) << "only the model without triangles copied";
    EXPECT_TRUE(fitsBuildingBudget(buildingTriangleCost(track)));
    EXPECT_EQ(BuildingEdits::selectedCount(track), 2) << "both still follow the drag";

    // With room for one more, both are copied.
    track.buildings.erase(track.buildings.begin() + 1);
    // One large building fewer leaves fit - 1, so the large copy brings them back to `fit`. The
    // two small ones and the new small copy make fit + 3.
    EXPECT_TRUE(BuildingEdits::startDrag(track, BuildingTool::cloneTool));
    EXPECT_EQ(track.buildingCount(), fit + 3);
}

TEST_F(BuildingEditsTest, AMovedBuildingStopsAtTheEdgesOfASingleLandscapeAndWrapsOnARepeatingOne) {
    struct Case {
        bool repeating;
        float shift;
        float x; // afterwards, from 0.6 on tile 0
        int tileX;
    };
    // A single landscape clamps: 0.6 + 0.9 = 1.5 becomes 1.0. A repeating one carries whole units
    // into the tile: 1.5 is 0.5 on tile 1, and 0.6 - 0.9 = -0.3 is 0.7 on tile -1.
    const Case cases[] = {{false, 0.9f, 1.0f, 0}, {false, -0.9f, 0.0f, 0}, {false, 0.2f, 0.8f, 0},
                          {true, 0.9f, 0.5f, 1},  {true, -0.9f, 0.7f, -1}, {true, 2.0f, 0.6f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        track.repeatingTile = c.repeating;
        track.buildings.clear();
        Building& b = add(small, 0.6f, 0.5f);
        b.selected = true;
        BuildingEdits::startDrag(track, BuildingTool::moveTool);
        BuildingEdits::applyDrag(track, BuildingTool::moveTool,
                                 {0.0f, 0.0f, {c.shift, 0.0f, 0.0f}});
        EXPECT_NEAR(b.x, c.x, 1e-5f);
        EXPECT_EQ(b.tileX, c.tileX);
        EXPECT_NEAR(b.z, 0.5f, 1e-6f);
    }
}

TEST_F(BuildingEditsTest, HeightAndScaleStayWithinTheTracksLimitsDuringADrag) {
    Building& b = add(small, 0.5f, 0.5f, 0.2f);
    b.selected = true;
    BuildingEdits::startDrag(track, BuildingTool::heightTool);
    // Up a long way, then down a long way, in one drag.
    BuildingEdits::applyDrag(track, BuildingTool::heightTool, {15.0f, -1000.0f, {}});
    EXPECT_FLOAT_EQ(b.y, track.buildingMaxHeight);
    EXPECT_FLOAT_EQ(b.bearing, 15.0f);
    // A motion counts from the start of the drag, not from the previous motion: the bearing
    // becomes -5, not 15 - 5 = 10.
    BuildingEdits::applyDrag(track, BuildingTool::heightTool, {-5.0f, 1000.0f, {}});
    EXPECT_FLOAT_EQ(b.y, track.buildingMinHeight);
    EXPECT_FLOAT_EQ(b.bearing, -5.0f);
    BuildingEdits::applyDrag(track, BuildingTool::heightTool, {0.0f, 10.0f, {}});
    // The height is again reckoned from the start, so having hit both limits earlier in the drag
    // leaves no trace.
    EXPECT_NEAR(b.y, -BuildingEdits::kHeightPerUnit * 10.0f, 1e-6f);

    BuildingEdits::startDrag(track, BuildingTool::scaleTool);
    BuildingEdits::applyDrag(track, BuildingTool::scaleTool, {-500.0f, 0.0f, {}});
    EXPECT_FLOAT_EQ(b.scale, track.buildingMinScale);
    // 20 units add 0.1 to the 0.2 held at the start of the drag, not to the minimum just reached.
    BuildingEdits::applyDrag(track, BuildingTool::scaleTool, {20.0f, 0.0f, {}});
    EXPECT_NEAR(b.scale, 0.3f, 1e-6f);
}

TEST_F(BuildingEditsTest, ScalingTwoLeavesTheNextSizeAloneAndScalingOneSetsIt) {
    Building& first = add(small, 0.2f, 0.2f, 0.2f);
    Building& second = add(large, 0.7f, 0.7f, 0.2f);
    BuildingEdits::selectAlone(track, 0, 0, 0, next);
    EXPECT_NEAR(next.size, 0.1f * 0.2f, 1e-6f) << "picked alone: its size is the next one's";
    // Set directly, since selectAlone would drop the first building and change `next`.
    second.selected = true;
    drag(BuildingTool::scaleTool, {20.0f, 0.0f, {}});
    EXPECT_NEAR(first.scale, 0.3f, 1e-6f);
    EXPECT_NEAR(second.scale, 0.3f, 1e-6f);
    EXPECT_NEAR(next.size, 0.02f, 1e-6f) << "two scaled: unchanged";

    second.selected = false;
    // Different bearings show whose bearing is handed on to `next`.
    second.bearing = 0.0f;
    first.bearing = 70.0f;
    drag(BuildingTool::scaleTool, {20.0f, 0.0f, {}});
    // The first building went from 0.2 to 0.3 in the drag of two and now to 0.4.
    EXPECT_NEAR(next.size, 0.1f * 0.4f, 1e-6f);
    EXPECT_FLOAT_EQ(next.bearing, 70.0f);
}

TEST_F(BuildingEditsTest, ANewBuildingHasTheNextSizeWhateverItsModelAndJoinsItsModelsRun) {
    // The anchor (bottom middle of the model) stands on the ground point.
    const Vec3 anchor{0.0f, -0.3f, 0.1f};
    const int first = BuildingEdits::place(track, large, 7, anchor, {0.4f, 0.05f, 0.6f}, next);
    EXPECT_EQ(first, 0);
    const Building& b = at(0);
    // `next` is still untouched, so the start size applies, and dividing by the model's size gives
    // the scale.
    const float s = PlacementDefaults::kStartSize / large.modelSize;
    EXPECT_NEAR(b.scale, s, 1e-6f);
    EXPECT_EQ(b.model, &large);
    EXPECT_EQ(b.modelIndex, 7);
    EXPECT_EQ(b.modelId, large.identity());
    EXPECT_NEAR(b.x, 0.4f, 1e-6f);
    // The anchor lies 0.3 below the model's origin, so the origin must stand 0.3 times the scale
    // above the ground point; z is offset likewise.
    EXPECT_NEAR(b.y, 0.05f + 0.3f * s, 1e-6f);
    EXPECT_NEAR(b.z, 0.6f - 0.1f * s, 1e-6f);
    EXPECT_TRUE(b.selected);

    // Into the list: after the first run of its model when something follows it, else first.
    struct Case {
        std::vector<G3DModelProject*> before;
        G3DModelProject* placed;
        int index;
    };
    // In the first case the run of small ends at 2, before large. In the second nothing follows
    // the run, so the new building goes first. In the last only the first run counts, giving 1.
    const Case cases[] = {{{&small, &small, &large}, &small, 2},
                          {{&large, &small, &small}, &small, 0},
                          {{&large, &large}, &small, 0},
                          {{&small, &large, &small}, &small, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        track.buildings.clear();
        for (G3DModelProject* model : c.before) {
            // All are selected beforehand, so place has to clear the old selection.
            add(*model, 0.1f, 0.1f).selected = true;
        }
        EXPECT_EQ(BuildingEdits::place(track, *c.placed, 0, {}, {0.5f, 0.0f, 0.5f}, next), c.index);
        EXPECT_EQ(at(static_cast<std::size_t>(c.index)).model, c.placed);
        EXPECT_EQ(BuildingEdits::selectedCount(track), 1) << "the new building alone";
    }
}

TEST_F(BuildingEditsTest, ABuildingIsPickedOnEveryCopyOfARepeatingLandscape) {
    ASSERT_GT(addLatticeMesh(small, 200), 0);
    track.repeatingTile = true;
    add(large, 0.2f, 0.2f).y = 0.3f; // a model without a mesh: never hit
    Building& b = add(small, 0.5f, 0.5f, 0.2f);
    b.y = 0.3f;
    // It stands exactly where the pickable building does, so the picker must pass over a missing
    // model and still report index 1.
    add(small, 0.5f, 0.5f, 0.2f).model = nullptr; // its model thrown away

    struct Case {
        float x; // of a ray along -z at the building's height, from between two rows of copies
        int index;
        int offsetX;
    };
    // Copies stand at x = 0.5 plus whole numbers; 0.8 runs between two of them and hits nothing.
    const Case cases[] = {{0.5f, 1, 0}, {1.5f, 1, 1}, {-0.5f, 1, -1}, {0.8f, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const BuildingHit hit = pickBuilding(track, {{c.x, 0.3f, 1.0f}, {0.0f, 0.0f, -1.0f}});
        EXPECT_EQ(hit.index, c.index);
        if (hit.index >= 0) {
            EXPECT_EQ(hit.offsetX, c.offsetX);
            EXPECT_EQ(hit.offsetZ, 0);
            // The ray starts at z = 1 and the row's middle is at z = 0.5, so the near surface is
            // met a little before 0.5; the next row would be about 1.5 away.
            EXPECT_GT(hit.along, 0.4f) << "the row of copies in front";
            EXPECT_LT(hit.along, 0.5f);
        }
    }
    track.repeatingTile = false;
    EXPECT_EQ(pickBuilding(track, {{1.5f, 0.3f, 1.0f}, {0.0f, 0.0f, -1.0f}}).index, -1)
        << "a single landscape has one copy";
}
