/*
 * Checks how project folders are named, numbered, created, moved to and from the recycle bin, and
 * listed. Each test lays out real folders under a temporary base and runs the code on them, then
 * looks at the disk or at the lists that come back. A folder's name carries its kind and identity,
 * so the scans can build the right project type even when the files inside are damaged. New
 * numbers are chosen against both Projects and the recycle bin, which leaves a binned project's
 * name free for its return.
 */
#include "projects/ProjectFolders.h"
#include "platform/LocalDate.h"
#include "projects/GTextureProject.h"
#include "projects/ProjectFolderName.h"
#include "projects/ProjectLists.h"
#include "support/GLTestContext.h"
#include "support/TempBaseFolder.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fixed day makes the generated names predictable whatever the clock says.
constexpr LocalDate kDay{2017, 3, 4};

struct NameCase {
    const char* name;
    FolderKind kind;
    ProjectIdentity identity;
};

// Leaves a one-byte file, replacing the contents of an existing one. The stream is closed before
// the function returns.
void touch(const fs::path& file) {
    std::ofstream(file) << "x";
}

class ProjectFoldersTest : public ::testing::Test {
protected:
    // The scans build projects that hold textures, so the context has to exist first.
    void SetUp() override { ensureGLContext(); }

    TempBaseFolder base;
};

} // namespace

// The date and number take the last 16 characters of a track name, as in 2016-12-31_12345, and the
// 16 before the suffix of a vehicle name. Anything in front is passed over, and a texture has no
// identity.
TEST(ProjectFolderName, KindAndIdentityComeFromTheEndOfTheName) {
    const NameCase cases[] = {
        {"2017-03-04_00001", FolderKind::RaceTrack, {2017, 3, 4, 1}},
        {"2017-03-04_00002_vehicle", FolderKind::Vehicle, {2017, 3, 4, 2}},
        // Only the window before the end counts: a prefix is passed over.
        {"copy of 2016-12-31_12345", FolderKind::RaceTrack, {2016, 12, 31, 12345}},
        {"copy 2015-01-02_00009_vehicle", FolderKind::Vehicle, {2015, 1, 2, 9}},
        // Names too short for their window have no identity.
        {"grass_texture", FolderKind::Texture, {0, 0, 0, 0}},
        {"my_vehicle", FolderKind::Vehicle, {0, 0, 0, 0}},
        {"track", FolderKind::RaceTrack, {0, 0, 0, 0}},
        {"", FolderKind::RaceTrack, {0, 0, 0, 0}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(folderKind(c.name), c.kind);
        EXPECT_EQ(identityFromFolderName(c.name), c.identity);
    }
    // The number is padded to five digits, which makes sorting by name follow the number within a
    // day.
    EXPECT_EQ(formatFolderName({2017, 3, 4}, 7, "_vehicle"), "2017-03-04_00007_vehicle");
}

// Number 1 is taken in Projects and 2 in the recycle bin, so the track gets 3. With the _vehicle
// suffix the full name of number 1 is still free, so the vehicle starts there.
TEST_F(ProjectFoldersTest, NewNumbersSkipBothFoldersAndCountEachSuffixOnItsOwn) {
    fs::create_directory(base.projects() / "2017-03-04_00001");
    fs::create_directory(base.recycleBin() / "2017-03-04_00002");

    const NewProjectFolder track = makeProjectFolder(base.projects(), base.recycleBin(), "", kDay);
    EXPECT_TRUE(track.created);
    EXPECT_EQ(track.name, "2017-03-04_00003");
    EXPECT_EQ(track.number, 3);
    EXPECT_EQ(track.year, 2017);
    EXPECT_EQ(track.month, 3);
    EXPECT_EQ(track.day, 4);
    EXPECT_TRUE(fs::is_directory(base.projects() / "2017-03-04_00003"));

    const NewProjectFolder vehicle =
        makeProjectFolder(base.projects(), base.recycleBin(), "_vehicle", kDay);
    EXPECT_TRUE(vehicle.created);
    EXPECT_EQ(vehicle.name, "2017-03-04_00001_vehicle");
}

TEST_F(ProjectFoldersTest, AFileInTheWayIsSkippedAndAMissingProjectsFolderIsMade) {
    // A plain file takes up the name as a folder would, so number 1 is passed over and 2 is used.
    touch(base.projects() / "2017-03-04_00001");
    EXPECT_EQ(makeProjectFolder(base.projects(), base.recycleBin(), "", kDay).name,
              "2017-03-04_00002");

    fs::remove_all(base.projects());
    const NewProjectFolder made = makeProjectFolder(base.projects(), base.recycleBin(), "", kDay);
    EXPECT_TRUE(made.created);
    EXPECT_TRUE(fs::is_directory(base.projects() / made.name));
}

TEST_F(ProjectFoldersTest, AProjectsFolderThatCannotBeWrittenIsReportedAtTheFirstNumber) {
    // Projects/ as a plain file, and as a link to nowhere: nothing can be created inside, and
    // no later number would fare better.
    const struct {
        const char* what;
        std::function<void(const fs::path&)> spoil;
    } cases[] = {
        {"a plain file", [](const fs::path& projects) { touch(projects); }},
        {"a dangling link",
         [](const fs::path& projects) {
             fs::create_directory_symlink(projects.parent_path() / "gone", projects);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left. For a symbolic link this removes the link itself,
        // not its target.
        fs::remove_all(base.projects());
        c.spoil(base.projects());
        const NewProjectFolder made =
            makeProjectFolder(base.projects(), base.recycleBin(), "", kDay);
        EXPECT_FALSE(made.created);
        EXPECT_EQ(made.problem, NewFolderProblem::NotWritable);
        // Number 1 shows that the search stopped at the first failure instead of trying every
        // later number against a folder that cannot take any.
        EXPECT_EQ(made.number, 1);
        // The link must not be followed to create its missing target.
        EXPECT_FALSE(fs::exists(base.path() / "gone"));
    }
}

TEST_F(ProjectFoldersTest, ADayWithEveryNumberTakenIsReportedAsSuch) {
    // The bound is inclusive: a single free number would let the creation succeed. Filling only
    // the recycle bin also shows that its names alone can use up a day.
    for (int number = 1; number <= kMaxFolderNumber; ++number) {
        fs::create_directory(base.recycleBin() / formatFolderName(kDay, number, ""));
    }
    const NewProjectFolder made = makeProjectFolder(base.projects(), base.recycleBin(), "", kDay);
    EXPECT_FALSE(made.created);
    EXPECT_EQ(made.problem, NewFolderProblem::NoFreeNumber);
    EXPECT_EQ(made.number, 0) << "every name was in the recycle bin";
}

TEST_F(ProjectFoldersTest, MoveKeepsTheNameAndRefusesToReplace) {
    const fs::path folder = base.projects() / "2017-03-04_00001";
    fs::create_directory(folder);
    touch(folder / "metaData.mdt");
    // The move has to create the missing recycle bin itself.
    fs::remove_all(base.recycleBin());

    EXPECT_TRUE(moveProjectFolder(folder, base.recycleBin()));
    EXPECT_TRUE(fs::exists(base.recycleBin() / "2017-03-04_00001" / "metaData.mdt"));
    EXPECT_FALSE(fs::exists(folder));

    // Moving back while an (empty) folder of that name is in the way fails and keeps both.
    fs::create_directory(folder);
    // A POSIX rename silently replaces an empty folder, so relying on it to fail would not protect
    // the one in the way. The move has to notice the existing destination itself.
    EXPECT_FALSE(moveProjectFolder(base.recycleBin() / "2017-03-04_00001", base.projects()));
    EXPECT_TRUE(fs::exists(base.recycleBin() / "2017-03-04_00001" / "metaData.mdt"));
    // A source that does not exist is reported as a failure, not thrown as an exception.
    EXPECT_FALSE(moveProjectFolder(base.projects() / "missing", base.recycleBin()));
}

TEST_F(ProjectFoldersTest, ScanListsFoldersByKindInNameOrderAndSkipsDotFoldersAndFiles) {
    // The names are created out of order, so the expected order can't come from the order of
    // creation. Sorted by name, the vehicle numbered 2 falls between tracks 1 and 3, and the
    // texture comes last because letters sort after digits.
    for (const char* name : {"2017-03-04_00002_vehicle", "2017-03-04_00001", "sand_texture",
                             ".hidden", "2017-03-04_00003"}) {
        fs::create_directory(base.projects() / name);
    }
    // This looks like a track by name but is a file, so the count below stays at four.
    touch(base.projects() / "2017-03-04_00004");
    fs::create_directory(base.recycleBin() / "2016-01-01_00009_vehicle");
    fs::create_directory(base.recycleBin() / "stones_texture");

    ProjectLists lists;
    scanProjectFolders(lists, true);
    // Stops on a wrong count, since the loop below indexes four entries.
    ASSERT_EQ(lists.projects.size(), 4u);
    const ProjectKind kinds[] = {ProjectKind::RaceTrack, ProjectKind::Vehicle,
                                 ProjectKind::RaceTrack, ProjectKind::Texture};
    // The last one is all zeros because a texture's name holds no date or number.
    const ProjectIdentity ids[] = {{2017, 3, 4, 1}, {2017, 3, 4, 2}, {2017, 3, 4, 3}, {}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lists.projects[i]->kind, kinds[i]) << i;
        EXPECT_EQ(lists.projects[i]->identity(), ids[i]) << i;
        EXPECT_TRUE(lists.projects[i]->inProjects);
    }
    EXPECT_EQ(lists.projects[0]->currentFolder(), base.projects() / "2017-03-04_00001");
    // The path in the recycle bin is filled in even though the project is still in Projects, and
    // keeps the same folder name.
    EXPECT_EQ(lists.projects[0]->recycleBinPath, base.recycleBin() / "2017-03-04_00001");
    EXPECT_FALSE(lists.recycleBinScanned);

    // False scans the recycle bin. It fills its own list and flag and leaves the four entries from
    // the first scan in place.
    scanProjectFolders(lists, false);
    EXPECT_TRUE(lists.recycleBinScanned);
    ASSERT_EQ(lists.recycledProjects.size(), 1u) << "a texture in the bin stays unlisted";
    EXPECT_EQ(lists.recycledProjects[0]->kind, ProjectKind::Vehicle);
    EXPECT_FALSE(lists.recycledProjects[0]->inProjects);
    EXPECT_EQ(lists.recycledProjects[0]->currentFolder(),
              base.recycleBin() / "2016-01-01_00009_vehicle");
    EXPECT_EQ(lists.projects.size(), 4u);
}

// Broken metadata or a broken thumbnail must not drop a folder from the list. Each project is
// expected with its default contents, so the user can still see it.
TEST_F(ProjectFoldersTest, EmptyOrDamagedFoldersListWithDefaults) {
    fs::create_directory(base.projects() / "2017-03-04_00001");
    fs::create_directory(base.projects() / "2017-03-04_00002_vehicle");
    fs::create_directory(base.projects() / "grass_texture");
    std::ofstream(base.projects() / "2017-03-04_00001" / "metaData.mdt") << "{>n";
    std::ofstream(base.projects() / "2017-03-04_00002_vehicle" / "metaData.mdt") << "garbage";
    std::ofstream(base.projects() / "2017-03-04_00002_vehicle" / "thumbnail.png") << "not a png";

    ProjectLists lists;
    scanProjectFolders(lists, true);
    ASSERT_EQ(lists.projects.size(), 3u);
    // The casts rely on name order: track 00001, vehicle 00002, then grass_texture. The kind comes
    // from the name, so the damaged files can't change the type built.
    const auto& track = static_cast<const GMapProject&>(*lists.projects[0]);
    EXPECT_FALSE(track.repeatingTile);
    EXPECT_EQ(track.route.size(), 11u);
    EXPECT_EQ(track.buildingCount(), 0);
    const auto& vehicle = static_cast<const G3DModelProject&>(*lists.projects[1]);
    EXPECT_EQ(vehicle.vertexCount, 0);
    EXPECT_EQ(vehicle.triangleGroups.size(), 1u);
    const auto& texture = static_cast<const GTextureProject&>(*lists.projects[2]);
    // With no picture file in the folder, the texture still has a width of 1, and pictureLoaded
    // tells this apart from a real picture.
    EXPECT_EQ(texture.picture.width, 1);
    EXPECT_FALSE(texture.pictureLoaded);
}

// Works without the fixture's GL context because no project is built. Projects is missing while
// the recycle bin is left as the base made it, and both scans must return normally with nothing
// listed.
TEST(ProjectFolders, MissingFoldersGiveEmptyLists) {
    TempBaseFolder base;
    fs::remove_all(base.projects());
    ProjectLists lists;
    scanProjectFolders(lists, true);
    scanProjectFolders(lists, false);
    EXPECT_TRUE(lists.projects.empty());
    EXPECT_TRUE(lists.recycledProjects.empty());
}
