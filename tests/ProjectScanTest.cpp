// The start-up scan lists whatever it finds in Projects/ and RecycleBin/ without crashing,
// hanging or reading outside the base folder: odd names, missing, empty and unreadable files,
// folders and pipes where files belong, symbolic links, and thousands of folders.

#include "projects/ProjectFolderName.h"
#include "projects/ProjectLists.h"
#include "projects/ProjectStream.h"
#include "support/GLTestContext.h"
#include "support/TempBaseFolder.h"
#include "support/TempFolder.h"
#include "support/TestAtlas.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> listedNames(const std::vector<std::unique_ptr<GProject>>& list) {
    std::vector<std::string> names;
    for (const std::unique_ptr<GProject>& project : list) {
        names.push_back(project->folderName());
    }
    return names;
}

ProjectKind kindOfName(const std::string& name) {
    switch (folderKind(name)) {
    case FolderKind::Vehicle:
        return ProjectKind::Vehicle;
    case FolderKind::Texture:
        return ProjectKind::Texture;
    case FolderKind::RaceTrack:
        break;
    }
    return ProjectKind::RaceTrack;
}

class ProjectScanTest : public ::testing::Test {
protected:
    void SetUp() override { ensureGLContext(); }

    fs::path project(const std::string& name) const { return base.projects() / name; }

    // A saved track whose stored fields differ from a new track's, in `folder`.
    static void saveChangedTrack(const fs::path& folder) {
        fs::create_directories(folder);
        GMapProject track;
        track.projectsPath = folder;
        track.repeatingTile = true;
        track.route[3].active = true;
        ASSERT_TRUE(track.save());
    }

    // A saved vehicle with one triangle and a thumbnail, in `folder`.
    static void saveChangedVehicle(const fs::path& folder) {
        fs::create_directories(folder);
        G3DModelProject vehicle;
        vehicle.projectsPath = folder;
        vehicle.addVertex({0, 0, 0});
        vehicle.addVertex({1, 0, 0});
        vehicle.addVertex({0, 1, 0});
        vehicle.addTriangle(0, 0, 1, 2);
        vehicle.thumbnail.upload(4, 4, 4, nullptr, false, true, false, false);
        ASSERT_TRUE(vehicle.saveMetaData() && vehicle.saveThumbnail());
    }

    static const GMapProject& track(const std::unique_ptr<GProject>& listed) {
        return static_cast<const GMapProject&>(*listed);
    }
    static const G3DModelProject& vehicle(const std::unique_ptr<GProject>& listed) {
        return static_cast<const G3DModelProject&>(*listed);
    }

    TempBaseFolder base;
};

} // namespace

TEST_F(ProjectScanTest, OddNamesListWithTheKindTheirEndingGives) {
    const std::vector<std::string> names = {"a",
                                            "vehicle",
                                            "texture",
                                            "my track with spaces",
                                            "line\nbreak_vehicle",
                                            "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5",
                                            "----------------",
                                            "9999-99-99_99999_vehicle",
                                            "2017-03-04_0000x"};
    for (const std::string& name : names) {
        fs::create_directory(project(name));
    }
    ProjectLists lists;
    scanProjectFolders(lists, true);
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(listedNames(lists.projects), expected);
    for (const std::unique_ptr<GProject>& listed : lists.projects) {
        SCOPED_TRACE(listed->folderName());
        EXPECT_EQ(listed->kind, kindOfName(listed->folderName()));
        // Names shorter than their identity window have none.
        if (listed->folderName().size() < 16) {
            EXPECT_EQ(listed->identity(), ProjectIdentity{});
        }
    }
}

TEST_F(ProjectScanTest, MissingEmptyOrUnreadableFilesListWithTheDefaults) {
    // Empty files.
    fs::create_directory(project("2017-03-04_00001"));
    std::ofstream(project("2017-03-04_00001") / "metaData.mdt");
    std::ofstream(project("2017-03-04_00001") / "landscapeThumbnail.png");
    // Folders where files belong.
    fs::create_directories(project("2017-03-04_00002_vehicle") / "metaData.mdt");
    fs::create_directories(project("2017-03-04_00002_vehicle") / "thumbnail.png");
    fs::create_directories(project("2017-03-04_00002_vehicle") / "landscape.png");
    // Pipes where files belong: a reader that opened one would wait for ever.
    fs::create_directory(project("2017-03-04_00003"));
    for (const char* file : {"metaData.mdt", "landscapeThumbnail.png", "landscape.png"}) {
        ASSERT_EQ(mkfifo((project("2017-03-04_00003") / file).c_str(), 0600), 0);
    }
    // Files nobody may read; permissions do not hold for root, who reads them.
    saveChangedTrack(project("2017-03-04_00004"));
    fs::permissions(project("2017-03-04_00004") / "metaData.mdt", fs::perms::none);
    const bool permissionsHold = geteuid() != 0;
    // Nothing at all.
    fs::create_directory(project("2017-03-04_00005_vehicle"));

    ProjectLists lists;
    scanProjectFolders(lists, true);
    ASSERT_EQ(lists.projects.size(), 5u);
    const GMapProject fresh;
    for (const std::size_t i : {0u, 2u, 3u}) {
        if (i == 3 && !permissionsHold) {
            continue;
        }
        SCOPED_TRACE(lists.projects[i]->folderName());
        const GMapProject& listed = track(lists.projects[i]);
        EXPECT_FALSE(listed.repeatingTile);
        EXPECT_FALSE(listed.route[3].active);
        EXPECT_EQ(listed.heightsSingle.positions, fresh.heightsSingle.positions);
        EXPECT_EQ(listed.thumbnail.pixels.size(), 0u);
    }
    for (const std::size_t i : {1u, 4u}) {
        SCOPED_TRACE(lists.projects[i]->folderName());
        EXPECT_EQ(vehicle(lists.projects[i]).vertexCount, 0);
        EXPECT_EQ(vehicle(lists.projects[i]).thumbnail.pixels.size(), 0u);
    }
    // Opening one later reads its picture the same careful way.
    auto& opened = static_cast<GMapProject&>(*lists.projects[2]);
    opened.ensurePictureLoaded();
    EXPECT_EQ(opened.picture.pixels.size(), 0u);
    auto& drawn = static_cast<G3DModelProject&>(*lists.projects[1]);
    drawn.loadPicture();
    EXPECT_EQ(drawn.picture.pixels.size(), 0u);
    fs::permissions(project("2017-03-04_00004") / "metaData.mdt", fs::perms::owner_all);
}

// Links are not listed: a link in Projects/ may point anywhere, and listing it would read that
// place and let the recycle bin move or delete it. Files in a project folder are never read
// through a link either.
TEST_F(ProjectScanTest, LinksAreNeitherListedNorFollowed) {
    TempFolder outside;
    saveChangedTrack(outside / "track");
    saveChangedVehicle(outside / "vehicle");
    fs::create_directory_symlink(outside / "track", project("2017-03-04_00001"));
    fs::create_directory_symlink(outside / "gone", project("2017-03-04_00002"));
    fs::create_directory_symlink(outside / "vehicle",
                                 base.recycleBin() / "2017-03-04_00003_vehicle");
    fs::create_directory(project("2017-03-04_00004_vehicle"));
    for (const char* file : {"metaData.mdt", "thumbnail.png", "landscape.png"}) {
        fs::create_symlink(outside / "vehicle" / file, project("2017-03-04_00004_vehicle") / file);
    }
    fs::create_directory(project("2017-03-04_00005"));
    fs::create_symlink(outside / "track" / "metaData.mdt",
                       project("2017-03-04_00005") / "metaData.mdt");

    ProjectLists lists;
    scanProjectFolders(lists, true);
    scanProjectFolders(lists, false);
    ASSERT_EQ(listedNames(lists.projects),
              (std::vector<std::string>{"2017-03-04_00004_vehicle", "2017-03-04_00005"}));
    EXPECT_TRUE(lists.recycledProjects.empty());
    auto& linkedVehicle = static_cast<G3DModelProject&>(*lists.projects[0]);
    EXPECT_EQ(linkedVehicle.vertexCount, 0);
    EXPECT_EQ(linkedVehicle.thumbnail.pixels.size(), 0u);
    linkedVehicle.loadPicture();
    EXPECT_EQ(linkedVehicle.picture.pixels.size(), 0u);
    EXPECT_FALSE(track(lists.projects[1]).repeatingTile);
    // The linked-to projects are still there, whole.
    GMapProject original;
    original.projectsPath = outside / "track";
    ProjectStream stream;
    ASSERT_TRUE(stream.readFile(outside / "track" / "metaData.mdt"));
    ASSERT_TRUE(original.readMetaData(stream));
    EXPECT_TRUE(original.repeatingTile);
}

// A listed vehicle holds its mesh and waits with its thumbnail until its tile is drawn, and then
// loads it only as sharp as the tile needs, so a long list does not cost a whole thumbnail a
// vehicle.
TEST_F(ProjectScanTest, AListedVehicleLoadsItsThumbnailAsSharpAsItsTileNeeds) {
    const fs::path folder = project("2017-03-04_00001_vehicle");
    saveChangedVehicle(folder);
    {
        G3DModelProject saved;
        saved.projectsPath = folder;
        saved.thumbnail.upload(128, 128, 4, nullptr, false, true, false, false);
        ASSERT_TRUE(saved.saveThumbnail());
    }
    ProjectLists lists;
    scanProjectFolders(lists, true);
    ASSERT_EQ(lists.projects.size(), 1u);
    auto& listed = static_cast<G3DModelProject&>(*lists.projects[0]);
    EXPECT_EQ(listed.firstGroupTriangles(), 1);
    EXPECT_FALSE(listed.thumbnailLoaded());
    EXPECT_EQ(listed.thumbnail.pixels.size(), 0u);
    // A tile of 30 x 20 logical units needs 60 window pixels: the 128-pixel thumbnail is halved
    // once; a larger view loads it whole, and a smaller one then keeps it.
    listed.drawPreview(0.02f, {0, 0, 30, 20});
    EXPECT_EQ(listed.thumbnail.width, 64);
    // The card holds it; thumbnail.png already holds what a pixel copy would, and stays.
    EXPECT_EQ(listed.thumbnail.pixels.size(), 0u);
    const std::string file = readFileBytes(folder / "thumbnail.png");
    EXPECT_TRUE(listed.saveThumbnail());
    EXPECT_EQ(readFileBytes(folder / "thumbnail.png"), file);
    listed.drawPreview(0.02f, {0, 0, 300, 200});
    EXPECT_EQ(listed.thumbnail.width, 128);
    listed.drawPreview(0.02f, {0, 0, 30, 20});
    EXPECT_EQ(listed.thumbnail.width, 128);
}

TEST_F(ProjectScanTest, ThreeThousandFoldersAllList) {
    constexpr int kFolders = 3000;
    std::vector<std::string> names;
    for (int i = 1; i <= kFolders; ++i) {
        // Every tenth a vehicle, every hundredth with an empty metaData.mdt.
        names.push_back(
            formatFolderName({2018, 1 + i % 12, 1 + i % 28}, i, i % 10 == 0 ? "_vehicle" : ""));
        fs::create_directory(project(names.back()));
        if (i % 100 == 0) {
            std::ofstream(project(names.back()) / "metaData.mdt");
        }
    }
    ProjectLists lists;
    scanProjectFolders(lists, true);
    std::sort(names.begin(), names.end());
    ASSERT_EQ(listedNames(lists.projects), names);
    for (const std::unique_ptr<GProject>& listed : lists.projects) {
        ASSERT_EQ(listed->kind, kindOfName(listed->folderName()));
        ASSERT_EQ(listed->identity(), identityFromFolderName(listed->folderName()));
    }
}
