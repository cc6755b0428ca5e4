/*
 * Exercises a sculpture's height grid from the brush to the disk: shaping it, picking a point on
 * its picture, saving it and opening it again. The fixture gives each test a flat 64 by 32 grid in
 * a temporary projects folder. Tests change the grid through the tools or by writing cells
 * directly, and the reloading tests open a second GSculptProject on the same folder, so what they
 * compare has passed through the files. Brush positions run from 0 to 2048 on both axes although
 * the grid is not square, so a column is 32 units wide and a row 64 units high.
 */
#include "platform/AtomicFile.h"
#include "projects/ProjectLists.h"
#include "sculpt/GSculptProject.h"
#include "sculpt/ReliefFile.h"
#include "support/GLTestContext.h"
#include "support/TempBaseFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolder = "2021-03-04_00002_vehicle";

class SculptProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGLContext();
        fs::create_directories(base.projects() / kFolder);
        sculpture.setFolder(kFolder, true);
        sculpture.picture.upload(64, 32, 4, nullptr, false, true, false, false);
        // The reset follows the upload so that the grid takes its 64 by 32 cells from this
        // picture. A later upload on its own does not resize it, as the first test checks.
        sculpture.resetModel();
    }

    // Cells are stored row by row, so (32, 16) is element 32 + 64 * 16 = 1056. The index is not
    // checked: the column and row must lie on the grid.
    float& height(int column, int row) {
        return sculpture.heights[static_cast<std::size_t>(column + sculpture.heightsWidth * row)];
    }

    // The relief file as it is on the disk.
    std::vector<std::uint8_t> reliefBytes() const {
        std::ifstream in(base.projects() / kFolder / GSculptProject::kReliefFile, std::ios::binary);
        // The empty braces are the end-of-stream iterator, so the vector takes every byte up to
        // the end. A file that cannot be opened gives an empty vector.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper: the
    // calling test carries on.
    void writeRelief(const std::vector<std::uint8_t>& bytes) const {
        ASSERT_TRUE(
            writeFileAtomically(base.projects() / kFolder / GSculptProject::kReliefFile, bytes));
    }

    // Declared before the sculpture, so it is constructed first and destroyed last, and the
    // sculpture never outlives its base folder.
    TempBaseFolder base;
    GSculptProject sculpture;
};

} // namespace

TEST_F(SculptProjectTest, TheGridHasOneHeightPerTexelAndKeepsItsSizeForANewPicture) {
    EXPECT_EQ(sculpture.heightsWidth, 64);
    EXPECT_EQ(sculpture.heightsHeight, 32);
    EXPECT_EQ(sculpture.heights.size(), 64u * 32u);
    EXPECT_TRUE(std::all_of(sculpture.heights.begin(), sculpture.heights.end(),
                            [](float h) { return h == 0.0f; }));
    sculpture.applyTool(SculptTool::down, 1024.0f, 1024.0f, 0.2f);
    const std::vector<float> sculpted = sculpture.heights;
    // One picture is smaller than the grid and one larger, so neither direction may resample the
    // heights. The comparison with the sculpted copy is exact.
    for (int side : {16, 4096}) {
        sculpture.picture.upload(side, side, 4, nullptr, false, true, false, false);
        EXPECT_EQ(sculpture.heightsWidth, 64);
        EXPECT_EQ(sculpture.heightsHeight, 32);
        EXPECT_EQ(sculpture.heights, sculpted) << side;
    }
}

TEST_F(SculptProjectTest, UpAndDownStopAtTheLimitsAndDownRaisesZ) {
    struct Case {
        SculptTool tool;
        float limit;
    };
    for (const Case& c : {Case{SculptTool::up, -1.0f}, Case{SculptTool::down, 1.0f}}) {
        sculpture.resetModel();
        sculpture.applyTool(c.tool, 1024.0f, 1024.0f, 0.1f);
        // The brush centre 1024, 1024 falls on this cell: 1024 / 32 = column 32 and 1024 / 64 =
        // row 16. The first stroke shows the direction, and the 400 after it push against the
        // limit, which must be met exactly and not merely approached.
        EXPECT_EQ(std::signbit(height(32, 16)), std::signbit(c.limit));
        for (int i = 0; i < 400; ++i) {
            sculpture.applyTool(c.tool, 1024.0f, 1024.0f, 0.1f);
        }
        EXPECT_EQ(height(32, 16), c.limit);
        EXPECT_TRUE(std::all_of(sculpture.heights.begin(), sculpture.heights.end(),
                                [](float h) { return h >= -1.0f && h <= 1.0f; }));
    }
}

TEST_F(SculptProjectTest, FlattenLowersAPeakAndLeavesEvenGroundAlone) {
    std::fill(sculpture.heights.begin(), sculpture.heights.end(), 0.25f);
    const std::vector<float> even = sculpture.heights;
    sculpture.applyTool(SculptTool::flatten, 1024.0f, 1024.0f, 0.2f);
    // Exact equality: evening out equal heights must give back the same float, with no rounding
    // drift.
    EXPECT_EQ(sculpture.heights, even);

    sculpture.resetModel();
    height(32, 16) = -1.0f; // a one-cell spike at the limit
    for (int i = 0; i < 10; ++i) {
        sculpture.applyTool(SculptTool::flatten, 1024.0f, 1024.0f, 0.2f);
    }
    EXPECT_GT(height(32, 16), -1.0f);
    // The spike must shrink without reaching or crossing zero. Evening out only moves heights
    // between those already present, here -1 and 0, which is also why the whole grid is checked
    // against that range below.
    EXPECT_LT(height(32, 16), 0.0f);
    EXPECT_LE(height(33, 16), 0.0f) << "the spike's neighbours are pulled towards it";
    EXPECT_TRUE(std::all_of(sculpture.heights.begin(), sculpture.heights.end(),
                            [](float h) { return h >= -1.0f && h <= 0.0f; }));
}

TEST_F(SculptProjectTest, BrushesBeyondTheGridTouchOnlyCellsOnIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float u, v;
        int column, row; // a cell the brush must reach; -1 when it reaches none
    };
    // The expected cell is the grid cell nearest the brush centre. For -100, 1000 the centre lies
    // about three columns left of the grid, so column 0 is nearest, and 1000 / 64 = 15.6 gives row
    // 15. At 2048, 2048 the division gives 64 and 32, one past the end, so the last cell is 63,
    // 31. The NaN case matters because converting NaN to an integer is undefined, so it has to be
    // turned away before a cell index is made from it.
    const Case cases[] = {
        {0.0f, 0.0f, 0, 0},          {2048.0f, 2048.0f, 63, 31}, {-100.0f, 1000.0f, 0, 15},
        {2100.0f, -50.0f, 63, 0},    {1e9f, 1e9f, -1, -1},       {nan, 5.0f, -1, -1},
        {-9000.0f, 1024.0f, -1, -1},
    };
    for (const Case& c : cases) {
        for (SculptTool tool : {SculptTool::down, SculptTool::flatten}) {
            sculpture.resetModel();
            height(0, 0) = 0.5f; // gives flatten something to even out at the corner
            height(63, 31) = 0.5f;
            const std::vector<float> before = sculpture.heights;
            sculpture.applyTool(tool, c.u, c.v, 0.3f);
            if (c.column < 0) {
                EXPECT_EQ(sculpture.heights, before) << c.u << " " << c.v;
            } else if (tool == SculptTool::down) {
                EXPECT_GT(height(c.column, c.row), before[c.column + 64 * c.row])
                    << c.u << " " << c.v;
            }
        }
    }
}

TEST_F(SculptProjectTest, PickingMeetsThePicturesSquareInFrontOfTheRayOnly) {
    struct Case {
        Vec3 origin, direction;
        bool hit;
        float u, v;
    };
    // The square covers 0 to 1 in x and y, and v runs down while y runs up. In the first case u =
    // 0.25 * 2048 = 512 and v = (1 - 0.75) * 2048 = 512. That ray also comes from the opposite
    // side to the others, so the square can be hit from both.
    const Case cases[] = {
        {{0.25f, 0.75f, -2.0f}, {0, 0, 1}, true, 512.0f, 512.0f},
        {{0.5f, 0.5f, 2.0f}, {0, 0, -1}, true, 1024.0f, 1024.0f},
        {{0.5f, 0.5f, 2.0f}, {0, 0, 1}, false, 0, 0}, // the square lies behind
        {{1.5f, 0.5f, 2.0f}, {0, 0, -1}, false, 0, 0},
    };
    for (const Case& c : cases) {
        const PicturePlanePick pick = sculpture.pickPicturePlane(c.origin, c.direction);
        EXPECT_EQ(pick.hit, c.hit) << c.origin.x;
        if (c.hit) {
            EXPECT_NEAR(pick.u, c.u, 1e-3f);
            EXPECT_NEAR(pick.v, c.v, 1e-3f);
        }
    }
    // A picture twice the grid's width spreads over the same square.
    sculpture.picture.upload(128, 32, 4, nullptr, false, true, false, false);
    // If the square widened with the picture to 2 units, x = 1.5 would now hit.
    EXPECT_FALSE(sculpture.pickPicturePlane({1.5f, 0.5f, 2.0f}, {0, 0, -1}).hit);
    EXPECT_TRUE(sculpture.pickPicturePlane({0.9f, 0.5f, 2.0f}, {0, 0, -1}).hit);
}

TEST_F(SculptProjectTest, TheReliefSurvivesARestartAndTheFolderListsAsASculpture) {
    sculpture.applyTool(SculptTool::up, 700.0f, 900.0f, 0.15f);
    sculpture.distance = 3.25f;
    sculpture.silhouetteThreshold = 0.37f;
    ASSERT_TRUE(sculpture.saveData());
    // The picture changes after the relief was saved and only saveMetaData follows. The reopened
    // project must therefore take its 64 by 32 grid from the relief file and not from the 256 by
    // 256 picture.
    sculpture.picture.upload(256, 256, 4, nullptr, false, true, false, false);
    ASSERT_TRUE(sculpture.saveMetaData()); // a new picture after the sculpting

    GSculptProject loaded;
    loaded.openExisting(kFolder, true);
    EXPECT_FALSE(loaded.reliefLost);
    EXPECT_EQ(loaded.takeReliefLostNotice(), "");
    EXPECT_EQ(loaded.heightsWidth, 64);
    EXPECT_EQ(loaded.heightsHeight, 32);
    EXPECT_EQ(loaded.heights, sculpture.heights);
    EXPECT_EQ(loaded.silhouetteThreshold, 0.37f) << "the cut-out is kept as it was";
    EXPECT_EQ(loaded.picture.width, 256);
    EXPECT_EQ(loaded.distance, 3.25f) << "the vehicle stream's fields are kept";

    // Both folder names end in vehicle, so the kind has to come from what a folder holds: this
    // empty one lists as a vehicle, the one with the sculpture as a sculpture. The kinds are
    // sorted before comparing, so the order of the scan does not matter.
    fs::create_directories(base.projects() / "2021-03-04_00003_vehicle");
    ProjectLists lists;
    scanProjectFolders(lists, true);
    ASSERT_EQ(lists.projects.size(), 2u);
    std::vector<ProjectKind> kinds{lists.projects[0]->kind, lists.projects[1]->kind};
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<ProjectKind>{ProjectKind::Vehicle, ProjectKind::Sculpt}));

    // A file written before the threshold was kept: version 1, without the threshold's bytes.
    std::vector<std::uint8_t> older = reliefBytes();
    // The threshold is the four bytes from offset 16. Neither the payload nor its checksum is
    // rewritten, so this file opens only because the checksum leaves the header out.
    older.erase(older.begin() + 16, older.begin() + 20);
    older[4] = 1;
    writeRelief(older);
    GSculptProject reopened;
    reopened.openExisting(kFolder, true);
    EXPECT_FALSE(reopened.reliefLost);
    EXPECT_EQ(reopened.heights, sculpture.heights);
    EXPECT_EQ(reopened.silhouetteThreshold, GSculptProject::kFirstThreshold);
}

TEST_F(SculptProjectTest, AMissingOrDamagedReliefOpensFlatWithThePictureAndSaysSoOnce) {
    sculpture.applyTool(SculptTool::down, 1024.0f, 1024.0f, 0.3f);
    ASSERT_TRUE(sculpture.saveData());
    const std::vector<std::uint8_t> good = reliefBytes();
    ASSERT_GT(good.size(), 28u);

    // A relief with a height out of range, packed and checked as a sound file would be.
    ReliefGrid wild{64, 32, sculpture.heights, 1.0f};
    // The limit is 1, so this file decodes without a checksum error and only a check of the
    // heights themselves can refuse it.
    wild.heights[5] = 1.5f;
    const auto flipped = [&](std::size_t at) {
        std::vector<std::uint8_t> bytes = good;
        // Flips one bit. At offset 8 the width's low byte 64 is 0x40 and becomes 0; at offset 13
        // the height gains 0x4000, so 32 becomes 16416.
        bytes[at] ^= 0x40;
        return bytes;
    };
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {},
        std::vector<std::uint8_t>(good.begin(), good.begin() + 20),
        std::vector<std::uint8_t>(good.begin(), good.end() - 1),
        flipped(0),              // magic
        flipped(4),              // version
        flipped(8),              // width, no longer a power of two
        flipped(13),             // height, far too large
        flipped(19),             // threshold, now infinite
        flipped(20),             // payload size
        flipped(good.size() - 3) // payload, caught by its checksum
    };
    const auto opensFlat = [&](const std::string& what) {
        GSculptProject loaded;
        loaded.openExisting(kFolder, true);
        EXPECT_TRUE(loaded.reliefLost) << what;
        EXPECT_EQ(loaded.heightsWidth, 64) << what;
        EXPECT_EQ(loaded.heights.size(), 64u * 32u) << what;
        EXPECT_TRUE(std::all_of(loaded.heights.begin(), loaded.heights.end(), [](float h) {
            return h == 0.0f;
        })) << what;
        // The first call hands the notice over and the second must find it gone, so the order of
        // these two lines matters.
        EXPECT_NE(loaded.takeReliefLostNotice(), "") << what;
        EXPECT_EQ(loaded.takeReliefLostNotice(), "") << what;
    };
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        writeRelief(damaged[i]);
        opensFlat("damage " + std::to_string(i));
    }
    writeRelief(encodeRelief(wild));
    opensFlat("out of range");
    fs::remove(base.projects() / kFolder / GSculptProject::kReliefFile);
    opensFlat("missing");
}
