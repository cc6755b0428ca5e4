/*
 * Checks how an icon atlas is loaded from a picture and a text list of icons, how the decoded
 * pixels are cached in a raw file beside the picture, and how atlases and icons are looked up by
 * name. Most tests write a small atlas into a temporary base folder, load it and look at the
 * icons, the pixels or what was printed to stderr. The test picture stores each low-res position
 * in its red and green bytes, so a colour read back tells which pixel it came from. The last test
 * uses the program's own runtime folder instead.
 */
#include "ui/ImageAtlas.h"

#include "platform/BaseFolder.h"
#include "support/GLTestContext.h"
#include "support/TempFolder.h"
#include "support/TestAtlas.h"
#include "ui/Drawing.h"
#include "ui/QuadBatch.h"
#include "ui/RawImageCache.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The picture on disk has two pixels per unit, so it is 64 x 64 once loaded, while icon lists
// count in these 32 units.
constexpr int kSide = 32; // low-res pixels of the test atlases

// The base folder is set to the temporary one before each test, so lookups by name find the
// atlases written there.
class ImageAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGLContext();
        setBaseFolder(base.path());
    }

    // Writes an atlas with this icon list and loads it into `atlas`.
    bool load(const std::string& iconList, const std::string& name = "Test_RGBA") {
        // The path handed to loadAtlas has no suffix; the picture, list and cache names are all
        // formed from it.
        folder = writeTestAtlas(base.path(), name, kSide, kSide, iconList);
        return loadAtlas((folder / name).string(), atlas);
    }
    // This path and the next fit only atlases written under the default name of load.
    std::filesystem::path raw() const { return folder / "Test_RGBA_light_hi.raw"; }
    std::filesystem::path png() const { return folder / "Test_RGBA_light_hi.png"; }
    // at() throws for a name that gave no icon, so a missing icon fails the test instead of being
    // read.
    const GIcon& icon(const std::string& name) const { return *atlas.icons.at(name); }

    TempFolder base;
    std::filesystem::path folder;
    ImageAtlas atlas;
};

struct Rect {
    int left, top, right, bottom;
};

} // namespace

// A record gives both end pixels inclusively, while an icon's far edges are exclusive: 2 3 5 7
// becomes left 2, top 3, right 6, bottom 8. Written backwards, the larger number still gets the 1
// added and the edges stay swapped, so 5 to 2 becomes left 6, right 2. Two records may share a
// line.
TEST_F(ImageAtlasTest, RecordsBecomeIconsWithMirroringAndTheLastRecordWinning) {
    ASSERT_TRUE(load("plain 2 3 5 7\n"
                     "backwards 5 3 2 7\n"
                     "upsideDown 2 7 5 3\n"
                     "dot 9 9 9 9\n"
                     "twice 0 0 1 1\n"
                     "twice 4 4 6 6\n"
                     "first 1 1 1 1 second 2 2 2 2\n"));
    EXPECT_EQ(atlas.imageWidth, 2 * kSide);
    EXPECT_EQ(atlas.pixelsPerUnit, 2);
    const std::pair<const char*, Rect> expected[] = {
        {"plain", {2, 3, 6, 8}},  {"backwards", {6, 3, 2, 8}}, {"upsideDown", {2, 8, 6, 3}},
        {"dot", {9, 9, 10, 10}},  {"twice", {4, 4, 7, 7}},     {"first", {1, 1, 2, 2}},
        {"second", {2, 2, 3, 3}},
    };
    // Eight records make seven icons, because the second "twice" replaces the first.
    ASSERT_EQ(atlas.icons.size(), std::size(expected));
    for (const auto& [name, rect] : expected) {
        const GIcon& found = icon(name);
        EXPECT_EQ(found.left, rect.left) << name;
        EXPECT_EQ(found.top, rect.top) << name;
        EXPECT_EQ(found.right, rect.right) << name;
        EXPECT_EQ(found.bottom, rect.bottom) << name;
        EXPECT_EQ(found.texture, atlas.texture.get());
    }
    // Written right to left, the width is x0 - x1 + 1 of the written numbers.
    EXPECT_EQ(icon("backwards").width(), 4);
    EXPECT_EQ(icon("backwards").height(), 5);
    EXPECT_EQ(icon("dot").width(), 1);
    EXPECT_EQ(icon("dot").height(), 1);
}

TEST_F(ImageAtlasTest, MirroredIconDrawsTheSamePixelsBackwards) {
    ASSERT_TRUE(load("plain 2 3 5 7\nbackwards 5 3 2 7\nupsideDown 2 7 5 3\n"));
    QuadBatch& batch = quadBatch();
    // Drops quads left by earlier drawing, so that the flush below draws just these three icons.
    batch.empty();
    setFullViewport();
    drawIcon(&icon("plain"), 100, 100, kOpaqueWhite);
    drawIcon(&icon("backwards"), 200, 100, kOpaqueWhite);
    drawIcon(&icon("upsideDown"), 300, 100, kOpaqueWhite);
    // The quads reach the framebuffer only when flushed, so this has to come before any pixel is
    // read.
    flushBatch();
    for (int dx = 0; dx < 4; ++dx) {
        for (int dy = 0; dy < 5; ++dy) {
            // The plain icon starts at pixel (2, 3), so its first column reads red 2 and its last
            // red 5. The mirrored one reads 5 down to 2 over the same four columns.
            const Rgba plain = readLogicalPixel(100 + dx, 100 + dy);
            EXPECT_EQ(plain.r, 2 + dx);
            EXPECT_EQ(plain.g, 3 + dy);
            const Rgba backwards = readLogicalPixel(200 + dx, 100 + dy);
            EXPECT_EQ(backwards.r, 5 - dx);
            EXPECT_EQ(backwards.g, 3 + dy);
            const Rgba upsideDown = readLogicalPixel(300 + dx, 100 + dy);
            EXPECT_EQ(upsideDown.r, 2 + dx);
            EXPECT_EQ(upsideDown.g, 7 - dy);
        }
    }
}

// Each bad record fails for its own reason: a word, a negative number, a missing number, an edge
// one past the last unit (31), and a number too large for an int. The record after them must still
// load, so a bad one may not swallow the start of the next line.
TEST_F(ImageAtlasTest, MalformedRecordsAreSkippedAndReportedOnce) {
    testing::internal::CaptureStderr();
    ASSERT_TRUE(load("good 1 1 2 2\n"
                     "word 1 x 2 2\n"
                     "negative -1 0 2 2\n"
                     "short 1 2 3\n"
                     "outside 0 0 32 1\n"
                     "huge 0 0 99999999999 1\n"
                     "after 3 3 4 4\n"));
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(atlas.icons.size(), 2u);
    EXPECT_TRUE(atlas.icons.contains("good"));
    EXPECT_TRUE(atlas.icons.contains("after"));
    EXPECT_NE(report.find("Test_RGBA.txt: 5 malformed icon records skipped, the first on line 2"),
              std::string::npos)
        << report;
}

TEST_F(ImageAtlasTest, MissingFilesAreReportedWithTheirPath) {
    testing::internal::CaptureStderr();
    // A missing picture fails the load and leaves the atlas without icons or texture.
    EXPECT_FALSE(loadAtlas((base / "Icons/None_RGBA/None_RGBA").string(), atlas));
    EXPECT_TRUE(atlas.icons.empty());
    EXPECT_EQ(atlas.texture, nullptr);

    folder = writeTestAtlas(base.path(), "NoList_RGBA", kSide, kSide, "");
    // A missing list is milder: the picture still loads and the atlas merely has no icons.
    std::filesystem::remove(folder / "NoList_RGBA.txt");
    ImageAtlas withoutList;
    EXPECT_TRUE(loadAtlas((folder / "NoList_RGBA").string(), withoutList));
    EXPECT_NE(withoutList.texture, nullptr);
    EXPECT_TRUE(withoutList.icons.empty());

    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("None_RGBA_light_hi.png: is missing"), std::string::npos) << report;
    EXPECT_NE(report.find("NoList_RGBA.txt: is missing"), std::string::npos) << report;
}

TEST_F(ImageAtlasTest, PictureWithoutPowerOfTwoSidesIsRefused) {
    // Doubled, the picture is 48 x 32. The height is a power of two and the width is not, so one
    // bad side is enough for a refusal.
    folder = writeTestAtlas(base.path(), "Odd_RGBA", 24, 16, "a 0 0 1 1\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadAtlas((folder / "Odd_RGBA").string(), atlas));
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("power-of-two"), std::string::npos) << report;
    EXPECT_TRUE(atlas.icons.empty());
}

TEST_F(ImageAtlasTest, FindAtlasCachesAndReportsAMissingAtlasOnce) {
    EXPECT_EQ(findAtlas(""), nullptr);
    testing::internal::CaptureStderr();
    // The names used here belong to this test alone, because the cache keeps its entries after a
    // lookup and another test's entry could hide a report.
    ImageAtlas* missing = findAtlas("MissingForCacheTest_RGBA");
    EXPECT_EQ(findAtlas("MissingForCacheTest_RGBA"), missing);
    EXPECT_EQ(findIcon("MissingForCacheTest_RGBA", "anything"), nullptr);
    const std::string report = testing::internal::GetCapturedStderr();
    // The first and the last place the prefix occurs are both 0, so it was printed exactly once
    // over three lookups.
    EXPECT_EQ(report.find("quillory:"), 0u) << report;
    EXPECT_EQ(report.rfind("quillory:"), 0u) << report;

    writeTestAtlas(base.path(), "FoundForCacheTest_RGBA", kSide, kSide, "home 1 2 3 4\n");
    GIcon* home = findIcon("FoundForCacheTest_RGBA", "home");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->width(), 3);
    // The same pointer comes back on a second lookup, so the icon is cached, not loaded again.
    EXPECT_EQ(findIcon("FoundForCacheTest_RGBA", "home"), home);
    EXPECT_EQ(findIcon("FoundForCacheTest_RGBA", "away"), nullptr);
}

TEST_F(ImageAtlasTest, DeletedRawCacheIsRecreatedByteForByte) {
    ASSERT_TRUE(load("a 0 0 1 1\n"));
    ASSERT_TRUE(std::filesystem::exists(raw()));
    const std::string first = readFileBytes(raw());
    // Five header bytes, then 64 * 64 pixels of four bytes: 16389 in all.
    ASSERT_EQ(first.size(), 5u + 64 * 64 * 4);
    // The header is the number of bytes per pixel, then width and height as 16-bit numbers, low
    // byte first: 4, 64, 64. The length is passed to the string because it contains zero bytes,
    // which would otherwise end it early.
    EXPECT_EQ(first.substr(0, 5), std::string("\x04\x40\x00\x40\x00", 5));
    EXPECT_EQ(first.substr(5, 4), std::string("\x00\x00\x5a\xff", 4)); // pixel (0, 0)

    std::filesystem::remove(raw());
    // A fresh atlas, so that its pixels can only come from decoding the picture again.
    ImageAtlas again;
    ASSERT_TRUE(loadAtlas((folder / "Test_RGBA").string(), again));
    EXPECT_EQ(readFileBytes(raw()), first);
    EXPECT_EQ(again.pixels, atlas.pixels);
}

TEST_F(ImageAtlasTest, UntrustworthyRawCacheIsRebuiltFromThePicture) {
    ASSERT_TRUE(load("a 0 0 1 1\n"));
    const std::string good = readFileBytes(raw());
    std::string wrongPixels = good;
    // Byte 5 is the first one after the header, the red of pixel (0, 0). The size and header stay
    // right, so only the file times can decide whether this cache is used.
    wrongPixels[5] = '\x7f';
    // Each is newly written and so not older than the picture, which leaves its content as the
    // reason to reject it. "Other size" claims 32 x 128, which needs as many bytes as 64 x 64, so
    // the length alone would not give it away.
    const std::pair<const char*, std::string> caches[] = {
        {"truncated", good.substr(0, good.size() - 1)},
        {"too long", good + "x"},
        {"empty", ""},
        {"header only", good.substr(0, 5)},
        {"three bytes per pixel", "\x03" + good.substr(1)},
        {"other size", std::string("\x04\x20\x00\x80\x00", 5) + good.substr(5)},
    };
    for (const auto& [what, cache] : caches) {
        writeFileBytes(raw(), cache);
        ImageAtlas reloaded;
        ASSERT_TRUE(loadAtlas((folder / "Test_RGBA").string(), reloaded)) << what;
        EXPECT_EQ(reloaded.pixels, atlas.pixels) << what;
        // The bad cache is also replaced on disk, so the next load can use it again.
        EXPECT_EQ(readFileBytes(raw()), good) << what;
    }

    // A well-formed cache older than its picture is stale.
    writeFileBytes(raw(), wrongPixels);
    // The picture is dated five seconds after the cache, well clear of coarse file times.
    std::filesystem::last_write_time(png(), std::filesystem::last_write_time(raw()) +
                                                std::chrono::seconds(5));
    ImageAtlas reloaded;
    ASSERT_TRUE(loadAtlas((folder / "Test_RGBA").string(), reloaded));
    EXPECT_EQ(reloaded.pixels, atlas.pixels);

    // A current one is trusted: that is what spares the decoding.
    writeFileBytes(raw(), wrongPixels);
    // The picture still carries its later date, so the cache is raised to the same time; equal
    // times count as current.
    std::filesystem::last_write_time(raw(), std::filesystem::last_write_time(png()));
    ImageAtlas cached;
    ASSERT_TRUE(loadAtlas((folder / "Test_RGBA").string(), cached));
    EXPECT_EQ(cached.pixels[0], 0x7f);
}

TEST_F(ImageAtlasTest, AtlasInAReadOnlyFolderStillLoads) {
    folder = writeTestAtlas(base.path(), "Test_RGBA", kSide, kSide, "a 2 2 3 3\n");
    // The folder can be read and entered but not written, so the cache file can't be created.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec);
    // Permissions do not bind the superuser: a folder in the cache's place stops it instead.
    if (geteuid() == 0) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        std::filesystem::create_directory(raw());
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
    }
    testing::internal::CaptureStderr();
    // Kept in a variable rather than asserted here, since a fatal failure would return before the
    // permissions are restored and leave a folder that can't be cleaned up.
    const bool loaded = loadAtlas((folder / "Test_RGBA").string(), atlas);
    const std::string report = testing::internal::GetCapturedStderr();
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);

    EXPECT_TRUE(loaded);
    // Failing to write the cache is not an error and prints nothing, as the picture itself was
    // decoded.
    EXPECT_TRUE(report.empty()) << report;
    EXPECT_FALSE(std::filesystem::is_regular_file(raw()));
    ASSERT_TRUE(atlas.icons.contains("a"));
    EXPECT_EQ(atlas.pixels.size(), 64u * 64 * 4);
    EXPECT_EQ(atlas.pixels[(5 * 64 + 7) * 4], 3); // hi (7, 5) is low-res (3, 2)
}

// Atlases found by name give up their pixels once loaded, unlike those passed to loadAtlas, so
// code that needs the pixels has to call ensureAtlasPixels first.
TEST(ImageAtlasCache, ReleasesPixelsAndReadsThemAgainOnRequest) {
    ensureGLContext();
    setBaseFolder(QUILLORY_RUNTIME_DIR);
    ImageAtlas* buttons = findAtlas("Marrowby2_RGBA");
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->pixels.empty());
    EXPECT_NE(findIcon("Marrowby2_RGBA", "newRaceTrack"), nullptr);
    ASSERT_TRUE(ensureAtlasPixels(*buttons));
    ASSERT_EQ(buttons->pixels.size(),
              static_cast<std::size_t>(buttons->imageWidth) * buttons->imageHeight * 4);
    // Plain-colour rectangles sample the opaque white pixel at the origin.
    EXPECT_EQ(buttons->pixels[3], 255);

    // An atlas that was never loaded has nothing to read its pixels from, so the request fails.
    ImageAtlas missing;
    EXPECT_FALSE(ensureAtlasPixels(missing));
}
