// A project whose metaData.mdt the program cannot read loses nothing. A newer Quillory's file
// opens with its picture and is never written, whatever the child does, and the child is told
// once; a cut, damaged or unreadable file is kept beside the project as metaData.mdt.damaged
// (never overwritten: a second one gets a number) before the first save puts a sound file in
// its place, and the child is told once. The files are made by the program itself and then
// spoiled the way a newer program, a cut copy or a broken disk would.

#include "platform/BaseFolder.h"
#include "projects/GestureSave.h"
#include "projects/ProjectLists.h"
#include "support/AppDriver.h"
#include "support/GLTestContext.h"
#include "support/SaveMessages.h"
#include "support/TempBaseFolder.h"
#include "support/TestAtlas.h"
#include "track/GMapEditorWidget.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kTrackName = "2020-01-01_00001";
constexpr const char* kVehicleName = "2020-01-01_00002_vehicle";
const std::string kNewerSentence = "was made with a newer Quillory";
const std::string kKeptSentence = "The old file is kept in the";

void writeText(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Ways a metaData.mdt becomes one the program cannot read. Each returns what must survive: the
// bytes of the spoiled file (or of a marker inside a folder, or the target of a link).
struct Spoiling {
    const char* what;
    std::function<std::string(const fs::path& file)> spoil;
};

const Spoiling kDamaged[] = {
    {"cut short",
     [](const fs::path& file) {
         std::string bytes = readFileBytes(file);
         bytes.resize(bytes.size() / 2);
         writeText(file, bytes);
         return bytes;
     }},
    {"not a project stream",
     [](const fs::path& file) {
         const std::string bytes = "Dear diary, today I drew a race track.";
         writeText(file, bytes);
         return bytes;
     }},
    {"a folder",
     [](const fs::path& file) {
         fs::remove(file);
         fs::create_directory(file);
         writeText(file / "note", "a folder in the file's place");
         return std::string("a folder in the file's place");
     }},
    {"a link leading elsewhere",
     [](const fs::path& file) {
         const fs::path elsewhere = file.parent_path().parent_path() / "elsewhere.mdt";
         fs::rename(file, elsewhere);
         fs::create_symlink(elsewhere, file);
         return readFileBytes(elsewhere);
     }},
};

// What a kept entry holds, read the way the spoiling made it.
std::string keptContents(const fs::path& kept) {
    if (fs::is_directory(fs::symlink_status(kept))) {
        return readFileBytes(kept / "note");
    }
    return readFileBytes(kept);
}

// Gives the stream header a newer version.
std::string makeNewer(const fs::path& file) {
    std::string bytes = readFileBytes(file);
    bytes[3] = 15;
    writeText(file, bytes);
    return bytes;
}

class UnreadableTrackFile : public ::testing::Test, public AppDriver {
protected:
    // A track of the program's own making: a 256 x 128 picture of one colour, the repeating
    // landscape off, and a hill.
    void makeTrack() {
        GMapProject track;
        track.createNew(kTrackName);
        std::vector<std::uint8_t> pixels(256 * 128 * 4);
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = 200;
            pixels[i + 1] = 40;
            pixels[i + 2] = 90;
            pixels[i + 3] = 255;
        }
        track.picture.upload(256, 128, 4, pixels.data(), false, true, false, false);
        track.setDefaults();
        GLTexture::makeThumbnail(track.picture, track.thumbnail, 256, 128);
        track.heightsSingle.positions[1] = 0.2f;
        fs::create_directories(folder());
        ASSERT_TRUE(track.save() && track.savePicture() && track.saveThumbnail());
    }
    fs::path folder() const { return base / "Projects" / kTrackName; }
    fs::path file() const { return folder() / "metaData.mdt"; }
    GMapProject& track() { return *app->trackEditor.project; }
    // Opens the track in its editor and presses the tile toggle `presses` times; what the
    // program said meanwhile.
    std::string openAndToggle(int presses) {
        testing::internal::CaptureStderr();
        start();
        app->openProject(0);
        frames(1);
        const GIconButtonWidget& toggle = app->trackEditor.picturePage.tileToggle;
        for (int i = 0; i < presses; ++i) {
            click((toggle.left + toggle.right) / 2, (toggle.top + toggle.bottom) / 2);
        }
        return testing::internal::GetCapturedStderr();
    }
};

} // namespace

TEST_F(UnreadableTrackFile, ANewerQuillorysTrackOpensWithItsPictureAndIsNeverWritten) {
    makeTrack();
    const std::string newer = makeNewer(file());
    const std::string picture = readFileBytes(folder() / "landscape.png");
    const std::string thumbnail = readFileBytes(folder() / "landscapeThumbnail.png");

    const std::string said = openAndToggle(3);
    EXPECT_EQ(occurrences(said, kNewerSentence), 1u) << said;
    EXPECT_EQ(occurrences(said, "\n"), 1u) << said;
    EXPECT_FALSE(track().repeatingTile) << "the toggle is refused";
    // Its picture is on show, stretched over the whole landscape.
    EXPECT_EQ(track().picture.width, 256);
    EXPECT_EQ(track().picture.height, 128);
    EXPECT_EQ(track().activeHeights().sourceRect[2], 256);
    EXPECT_EQ(track().activeHeights().sourceRect[3], 128);
    EXPECT_FLOAT_EQ(track().activeHeights().uvRect[2], 1.0f);

    // Even a save asked for directly writes nothing.
    EXPECT_FALSE(saveAfterGesture(track(), GestureChange::everything));
    EXPECT_FALSE(track().save());
    EXPECT_EQ(readFileBytes(file()), newer);
    EXPECT_EQ(readFileBytes(folder() / "landscape.png"), picture);
    EXPECT_EQ(readFileBytes(folder() / "landscapeThumbnail.png"), thumbnail);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 3);
}

TEST_F(UnreadableTrackFile, ADamagedTrackFileIsKeptBesideTheTrackBeforeItIsSavedOver) {
    for (const Spoiling& spoiling : kDamaged) {
        SCOPED_TRACE(spoiling.what);
        makeTrack();
        const std::string spoiled = spoiling.spoil(file());

        const std::string said = openAndToggle(2);
        EXPECT_EQ(occurrences(said, kKeptSentence), 1u) << said;
        EXPECT_EQ(occurrences(said, "\"metaData.mdt.damaged\""), 1u) << said;
        EXPECT_EQ(occurrences(said, "\n"), 1u) << said;
        ASSERT_TRUE(fs::exists(fs::symlink_status(folder() / "metaData.mdt.damaged")));
        EXPECT_EQ(keptContents(folder() / "metaData.mdt.damaged"), spoiled);
        // The new file is sound and holds what the child did: two presses, back to single.
        GMapProject reread;
        EXPECT_TRUE(reread.loadStream(file(), true));
        EXPECT_FALSE(reread.repeatingTile);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));

        app.reset();
        fs::remove_all(folder());
        fs::remove(base / "Projects" / "elsewhere.mdt");
    }
}

TEST_F(UnreadableTrackFile, ASecondDamagedFileGetsANumberAndTheFirstStaysAsItWas) {
    makeTrack();
    const std::string first = kDamaged[0].spoil(file());
    openAndToggle(1);
    app.reset();
    const std::string second = kDamaged[1].spoil(file());
    const std::string said = openAndToggle(1);
    EXPECT_EQ(occurrences(said, "\"metaData.mdt.damaged.2\""), 1u) << said;
    EXPECT_EQ(readFileBytes(folder() / "metaData.mdt.damaged"), first);
    EXPECT_EQ(readFileBytes(folder() / "metaData.mdt.damaged.2"), second);
    GMapProject reread;
    EXPECT_TRUE(reread.loadStream(file(), true));
    EXPECT_TRUE(reread.repeatingTile);
}

TEST_F(UnreadableTrackFile, AFileNobodyMayReadIsKeptAsItIs) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may read every file; the other spoilings cover keeping";
    }
    makeTrack();
    const std::string bytes = readFileBytes(file());
    fs::permissions(file(), fs::perms::none);
    const std::string said = openAndToggle(1);
    EXPECT_EQ(occurrences(said, kKeptSentence), 1u) << said;
    fs::permissions(folder() / "metaData.mdt.damaged", fs::perms::owner_read);
    EXPECT_EQ(readFileBytes(folder() / "metaData.mdt.damaged"), bytes);
}

namespace {

class UnreadableVehicleFile : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGLContext();
        base.useRuntimeIcons();
        G3DModelProject vehicle;
        vehicle.createNew(kVehicleName, false);
        vehicle.addVertex({0.0f, 0.0f, 0.0f});
        vehicle.addVertex({0.3f, 0.0f, 0.0f});
        vehicle.addVertex({0.0f, 0.3f, 0.1f});
        vehicle.addTriangle(0, 0, 1, 2);
        fs::create_directories(folder());
        ASSERT_TRUE(vehicle.saveMetaData() && vehicle.savePicture() && vehicle.saveThumbnail());
    }
    fs::path folder() const { return base.projects() / kVehicleName; }
    fs::path file() const { return folder() / "metaData.mdt"; }
    // Lists the vehicle and saves after `gestures` gestures; what the program said.
    std::string listAndSave(int gestures, GestureChange change, bool& saved) {
        lists = ProjectLists{};
        scanProjectFolders(lists, true);
        EXPECT_EQ(lists.projects.size(), 1u);
        testing::internal::CaptureStderr();
        saved = true;
        for (int i = 0; i < gestures; ++i) {
            saved = saveAfterGesture(*lists.projects[0], change) && saved;
        }
        return testing::internal::GetCapturedStderr();
    }

    TempBaseFolder base;
    ProjectLists lists;
};

} // namespace

TEST_F(UnreadableVehicleFile, ANewerQuillorysVehicleIsNeverWritten) {
    const std::string newer = makeNewer(file());
    const std::string picture = readFileBytes(folder() / "landscape.png");
    bool saved = true;
    const std::string said = listAndSave(3, GestureChange::everything, saved);
    EXPECT_FALSE(saved);
    EXPECT_EQ(occurrences(said, "This vehicle " + kNewerSentence), 1u) << said;
    EXPECT_EQ(occurrences(said, "\n"), 1u) << said;
    EXPECT_EQ(readFileBytes(file()), newer);
    EXPECT_EQ(readFileBytes(folder() / "landscape.png"), picture);
    auto& vehicle = static_cast<G3DModelProject&>(*lists.projects[0]);
    EXPECT_FALSE(vehicle.saveMetaData());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 3);
}

TEST_F(UnreadableVehicleFile, ADamagedVehicleFileIsKeptThenASecondGetsANumber) {
    std::string spoiled[2];
    for (int round = 0; round < 2; ++round) {
        const Spoiling& spoiling = kDamaged[round];
        SCOPED_TRACE(spoiling.what);
        spoiled[round] = spoiling.spoil(file());
        bool saved = false;
        const std::string said = listAndSave(2, GestureChange::data, saved);
        EXPECT_TRUE(saved);
        const std::string kept = round == 0 ? "metaData.mdt.damaged" : "metaData.mdt.damaged.2";
        EXPECT_EQ(occurrences(said, "vehicle's folder as \"" + kept + "\""), 1u) << said;
        EXPECT_EQ(occurrences(said, "\n"), 1u) << said;
        G3DModelProject reread;
        EXPECT_TRUE(reread.loadFromFile(file(), G3DModelProject::FileMode::metaDataFile));
    }
    EXPECT_EQ(readFileBytes(folder() / "metaData.mdt.damaged"), spoiled[0]);
    EXPECT_EQ(readFileBytes(folder() / "metaData.mdt.damaged.2"), spoiled[1]);
}

TEST_F(UnreadableVehicleFile, AMissingFileIsWrittenWithoutKeepingAnything) {
    fs::remove(file());
    bool saved = false;
    const std::string said = listAndSave(1, GestureChange::data, saved);
    EXPECT_TRUE(saved);
    EXPECT_EQ(said, "");
    EXPECT_TRUE(fs::is_regular_file(file()));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 3);
}
