// What runs cut short leave behind is cleared when the next run lists its folders, and nothing
// else is: the atomic writer's temporaries of project files and the staging folders of packed
// imports go when they are older than the run; names one step from theirs, links, folders in a
// temporary's name, other files and anything of this run stay. A packed import killed at any
// point leaves no half-made vehicle to list, and the next start clears its staging folder.

#include "platform/StaleLeftovers.h"
#include "platform/AtomicFile.h"
#include "platform/BaseFolder.h"
#include "projects/ProjectLists.h"
#include "support/GLTestContext.h"
#include "support/MadeModels.h"
#include "support/ProjectFixtures.h"
#include "support/RunQuillory.h"
#include "support/TempBaseFolder.h"
#include "support/TempFolder.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr const char* kTrackFolder = "2020-01-01_00001";

enum class Entry { File, Folder, Link };

struct Leftover {
    const char* name;
    Entry entry;
    bool stale; // last changed an hour before this run
    bool removed;
};

// Inside a track's folder.
constexpr Leftover kInProjectFolder[] = {
    {".metaData.mdt.a1B2c3", Entry::File, true, true},
    {".landscape.png.Zz09Qq", Entry::File, true, true},
    {".landscapeThumbnail.png.000000", Entry::File, true, true},
    {".thumbnail.png.qwerty", Entry::File, true, true},
    {".metaData.mdt.b2C3d4", Entry::File, false, false}, // of this run: a save may be writing it
    {".metaData.mdt.a1B2c", Entry::File, true, false},   // five characters
    {".metaData.mdt.a1B-c3", Entry::File, true, false},  // not a letter or digit
    {"metaData.mdt.a1B2c3", Entry::File, true, false},   // not hidden
    {".notes.txt.a1B2c3", Entry::File, true, false},     // not a file of a project
    {".metaData.mdt.c3D4e5", Entry::Link, true, false},
    {".metaData.mdt.d4E5f6", Entry::Folder, true, false},
    {".hidden", Entry::File, true, false},
};
// Inside Projects/.
constexpr Leftover kInProjects[] = {
    {".staging.a1B2c3", Entry::Folder, true, true},
    {".staging.b2C3d4", Entry::Folder, false, false},
    {".staging.c3D4e5", Entry::Link, true, false},
    {".staging.d4E5f6", Entry::File, true, false},
    {".staging.e5F6", Entry::Folder, true, false},
    {".copying.a1B2c3", Entry::Folder, true, false},
};

void make(const fs::path& folder, const Leftover& leftover, const fs::path& elsewhere) {
    const fs::path path = folder / leftover.name;
    switch (leftover.entry) {
    case Entry::File:
        std::ofstream(path) << "half a file";
        break;
    case Entry::Folder:
        fs::create_directory(path);
        std::ofstream(path / "inside") << "half a project";
        break;
    case Entry::Link:
        fs::create_symlink(elsewhere, path);
        break;
    }
    if (leftover.stale && leftover.entry != Entry::Link) {
        fs::last_write_time(path, processStartTime() - std::chrono::hours(1));
    }
}

} // namespace

TEST(StaleLeftovers, TheScanRemovesTheProgramsOwnStaleLeftoversAndNothingElse) {
    ensureGLContext();
    TempBaseFolder base;
    base.useRuntimeIcons();
    const fs::path folder = base.projects() / kTrackFolder;
    fs::create_directory(folder);
    {
        GMapProject track;
        track.createNew(kTrackFolder);
        ASSERT_TRUE(track.save() && track.savePicture() && track.saveThumbnail());
    }
    // What links lead to: it must survive, old as it is.
    const fs::path elsewhere = base.path() / "elsewhere.txt";
    std::ofstream(elsewhere) << "someone else's";
    fs::last_write_time(elsewhere, processStartTime() - std::chrono::hours(1));
    for (const Leftover& leftover : kInProjectFolder) {
        make(folder, leftover, elsewhere);
    }
    for (const Leftover& leftover : kInProjects) {
        make(base.projects(), leftover, elsewhere);
    }

    ProjectLists lists;
    scanProjectFolders(lists, true);
    ASSERT_EQ(lists.projects.size(), 1u);
    for (const auto& [where, table] :
         {std::pair{folder, std::span<const Leftover>(kInProjectFolder)},
          std::pair{base.projects(), std::span<const Leftover>(kInProjects)}}) {
        for (const Leftover& leftover : table) {
            EXPECT_EQ(fs::exists(fs::symlink_status(where / leftover.name)), !leftover.removed)
                << leftover.name;
        }
    }
    for (const char* file : {"metaData.mdt", "landscape.png", "landscapeThumbnail.png"}) {
        EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
    }
    EXPECT_TRUE(fs::is_regular_file(elsewhere));
}

TEST(StaleLeftovers, OnlyTheWritersOwnNamesAreTakenForItsTemporaries) {
    const struct {
        const char* name;
        std::optional<std::string> target;
    } cases[] = {
        {".metaData.mdt.a1B2c3", "metaData.mdt"},
        {".a.000000", "a"},
        {"..a1B2c3", std::nullopt}, // no name before the tail
        {".metaData.mdt", std::nullopt},
        {".metaData.mdt.a1B2c3d", std::nullopt},
        {".metaData.mdt_a1B2c3", std::nullopt},
        {"x.metaData.mdt.a1B2c3", std::nullopt},
        {".metaData.mdt.a1B2c\xC3\xA9", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(atomicWriteTarget(c.name), c.target) << c.name;
    }
}

namespace {

// Set for the process a death test starts: "base folder|byte budget".
constexpr const char* kKilledImport = "QUILLORY_TEST_KILLED_IMPORT";
constexpr const char* kVehicleNames[] = {"2000-01-01_00001_vehicle", "2000-01-01_00002_vehicle",
                                         "2000-01-01_00003_vehicle"};

// A packed track picture with three vehicles, written by the program in `base`.
void writePackedTrack(const fs::path& base, const fs::path& packed) {
    setBaseFolder(base);
    ProjectLists lists;
    GMapProject track(&lists);
    track.setFolder(kTrackFolder, true);
    std::vector<std::uint8_t> picture(64 * 64 * 4, 150);
    track.picture.upload(64, 64, 4, picture.data(), false, true, false, false);
    track.pictureLoaded = true;
    // The defaults first: they empty the buildings.
    track.setDefaults();
    int side = 8;
    for (const char* name : kVehicleNames) {
        addOneTriangleVehicleBuilding(track, lists, name, side, {90, 90, 90, 90});
        side *= 2;
    }
    track.relinkBuildings();
    ASSERT_TRUE(track.writePackedPicture(packed));
}

// Imports the packed picture into a fresh track of `base`, the process dying once the atomic
// writes have written `budget` bytes.
[[noreturn]] void importAndDie(const fs::path& base, std::size_t budget) {
    ensureGLContext();
    setBaseFolder(base);
    ProjectLists lists;
    GMapProject track(&lists);
    track.createNew(kTrackFolder);
    setAtomicWriteByteBudgetForTesting(budget, ByteBudgetEnd::ProcessDies);
    track.loadPictureFile(base / "entry.png");
    std::_Exit(0);
}

// The folders Projects/ lists besides the track's, and whether each holds a whole vehicle.
std::vector<std::string> listedVehicles(const fs::path& projects, bool& allWhole) {
    allWhole = true;
    std::vector<std::string> vehicles;
    for (const std::string& name : folderNames(projects)) {
        if (name == kTrackFolder || name.front() == '.') {
            continue;
        }
        vehicles.push_back(name);
        G3DModelProject vehicle;
        allWhole = allWhole &&
                   vehicle.loadFromFile(projects / name / "metaData.mdt",
                                        G3DModelProject::FileMode::metaDataFile) &&
                   vehicle.firstGroupTriangles() == 1 &&
                   fs::is_regular_file(projects / name / "landscape.png") &&
                   fs::is_regular_file(projects / name / "thumbnail.png");
    }
    return vehicles;
}

} // namespace

TEST(StaleLeftovers, APackedImportKilledAnywhereLeavesNoHalfMadeVehicle) {
    if (const char* killed = std::getenv(kKilledImport)) {
        // The death test's own process: the import, killed at the chosen byte.
        const std::string what = killed;
        const std::size_t bar = what.find('|');
        importAndDie(what.substr(0, bar), std::stoul(what.substr(bar + 1)));
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ensureGLContext();
    const fs::path previousBase = baseFolder();
    TempFolder made;
    writePackedTrack(made.path(), made / "entry.png");

    // The bytes a whole import writes: three vehicles of three files, and the track's file and
    // picture.
    TempFolder whole;
    linkRuntimeIcons(whole.path());
    fs::create_directories(whole / "Projects");
    fs::copy_file(made / "entry.png", whole / "entry.png");
    std::size_t total = 0;
    {
        setBaseFolder(whole.path());
        ProjectLists lists;
        GMapProject track(&lists);
        track.createNew(kTrackFolder);
        fs::create_directory(whole / "Projects" / kTrackFolder);
        ASSERT_EQ(track.loadPictureFile(whole / "entry.png"), PictureProblem::None);
        bool allWhole = false;
        ASSERT_EQ(listedVehicles(whole / "Projects", allWhole).size(), 3u);
        ASSERT_TRUE(allWhole);
        for (const fs::directory_entry& entry :
             fs::recursive_directory_iterator(whole / "Projects")) {
            total += entry.is_regular_file() ? entry.file_size() : 0;
        }
    }
    setBaseFolder(previousBase);

    for (int eighth = 1; eighth < 8; ++eighth) {
        const std::size_t budget = total * static_cast<std::size_t>(eighth) / 8;
        SCOPED_TRACE(testing::Message() << "killed after " << budget << " of " << total);
        TempFolder base;
        linkRuntimeIcons(base.path());
        fs::create_directories(base / "Projects" / kTrackFolder);
        fs::copy_file(made / "entry.png", base / "entry.png");
        ::setenv(kKilledImport, (base.path().string() + "|" + std::to_string(budget)).c_str(), 1);
        EXPECT_EXIT(importAndDie(base.path(), budget), testing::KilledBySignal(SIGKILL), "");
        ::unsetenv(kKilledImport);

        bool allWhole = false;
        const std::vector<std::string> vehicles = listedVehicles(base / "Projects", allWhole);
        EXPECT_TRUE(allWhole) << "a half-made vehicle is listed";
        EXPECT_LE(vehicles.size(), 3u);
        // The next start clears what the import left unfinished, and keeps the whole vehicles.
        const QuilloryRun run = runQuilloryScript(base.path(), "wait 1\n");
        EXPECT_EQ(run.exitCode, 0);
        std::vector<std::string> hidden;
        for (const fs::directory_entry& entry : fs::directory_iterator(base / "Projects")) {
            const std::string name = entry.path().filename().string();
            if (name.front() == '.') {
                hidden.push_back(name);
            }
        }
        EXPECT_TRUE(hidden.empty()) << hidden.front();
        EXPECT_EQ(listedVehicles(base / "Projects", allWhole), vehicles);
    }
}
