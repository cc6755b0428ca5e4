// A new project that cannot be made says truly why, and leaves nothing behind: a folder that
// may not be written is named as such (not mistaken for a full disk), and a project whose files
// cannot be written on a full disk removes the folder it made, so no blank project lists later.

#include "platform/AtomicFile.h"
#include "support/AppDriver.h"
#include "support/ProjectFixtures.h"
#include "support/RunQuillory.h"
#include "support/SaveMessages.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const char* kNotWritable = "A new project could not be made: Quillory may not write in "
                                     "the folder ";

class NewProjectFailure : public ::testing::Test, public AppDriver {
protected:
    // Asks for a new project of each kind; what the program said.
    std::string createEachKind() {
        testing::internal::CaptureStderr();
        for (NewProject what :
             {NewProject::raceTrack, NewProject::vehicle, NewProject::templateVehicle}) {
            app->createProject(what);
            frames(1);
        }
        return testing::internal::GetCapturedStderr();
    }
};

} // namespace

TEST_F(NewProjectFailure, AFullDiskLeavesNoFolderAndNothingListed) {
    start();
    setAtomicWriteByteBudgetForTesting(0);
    const std::string said = createEachKind();
    setAtomicWriteByteBudgetForTesting(std::nullopt);
    EXPECT_EQ(occurrences(said, "A new track could not be made: there is no room for its files"),
              1u)
        << said;
    EXPECT_EQ(occurrences(said, "A new vehicle could not be made"), 2u) << said;
    EXPECT_EQ(occurrences(said, "\n"), 3u) << said;
    EXPECT_TRUE(folderNames(base / "Projects").empty());
    EXPECT_TRUE(app->projectLists.projects.empty());
    EXPECT_EQ(app->currentScreen, &app->homeScreen);

    // With room again, a new track is whole on the disk before its flight ends.
    app->createProject(NewProject::raceTrack);
    const std::vector<std::string> folders = folderNames(base / "Projects");
    ASSERT_EQ(folders.size(), 1u);
    for (const char* name : {"metaData.mdt", "landscape.png", "landscapeThumbnail.png"}) {
        EXPECT_TRUE(fs::is_regular_file(base / "Projects" / folders[0] / name)) << name;
    }
    EXPECT_EQ(app->projectLists.projects.size(), 1u);
}

TEST_F(NewProjectFailure, ADanglingProjectsLinkIsToldAsAFolderThatCannotBeWritten) {
    fs::remove_all(base / "Projects");
    fs::create_directory_symlink(base / "gone", base / "Projects");
    start();
    const std::string said = createEachKind();
    EXPECT_EQ(occurrences(said, kNotWritable + (base / "Projects").string() + "."), 3u) << said;
    EXPECT_EQ(occurrences(said, "room"), 0u) << said;
    EXPECT_FALSE(fs::exists(base / "gone"));
    EXPECT_TRUE(app->projectLists.projects.empty());
}

TEST(NewProjectFailureInTheProgram, AReadOnlyBaseFolderIsToldAsAFolderThatCannotBeWritten) {
    const std::optional<std::vector<std::string>> wrapper = unprivilegedWrapper();
    if (!wrapper) {
        GTEST_SKIP() << "running as root without user namespaces: every folder can be written";
    }
    TempFolder root;
    const fs::path base = root / "base";
    fs::create_directories(base / "Projects");
    fs::create_directories(base / "RecycleBin");
    linkRuntimeIcons(base);
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec;
    for (const fs::path& folder : {base / "Projects", base / "RecycleBin", base}) {
        fs::permissions(folder, readOnly);
    }
    QuilloryLaunch launch;
    launch.baseFolder = base;
    launch.environment = temporaryHome(root.path());
    launch.wrapper = *wrapper;
    // The new-track button of the home screen.
    const QuilloryRun run =
        runQuilloryScript(root.path(), "wait 2\nclick 102 117\nwait 2\n", launch);
    for (const fs::path& folder : {base, base / "Projects", base / "RecycleBin"}) {
        fs::permissions(folder, fs::perms::owner_all);
    }
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(occurrences(run.errors, kNotWritable + (base / "Projects").string() + "."), 1u)
        << run.errors;
    EXPECT_EQ(occurrences(run.errors, "no room"), 0u) << run.errors;
    EXPECT_TRUE(folderNames(base / "Projects").empty());
}
