#include "projects/RecycleBin.h"

#include "platform/BaseFolder.h"
#include "support/GLTestContext.h"
#include "support/ProjectFixtures.h"
#include "support/TempFolder.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// A base folder with a track, a vehicle and a second track under Projects/, listed.
struct RecycleBinFixture : ::testing::Test {
    TempFolder base;
    ProjectLists lists;
    fs::path projectsFolder = base / "Projects";
    fs::path binFolder = base / "RecycleBin";

    void SetUp() override {
        ensureGLContext();
        setBaseFolder(base.path());
        makeFolders(projectsFolder,
                    {"2017-03-04_00001", "2017-03-04_00002_vehicle", "2017-03-04_00003"});
        scanProjectFolders(lists, true);
        ASSERT_EQ(lists.projects.size(), 3u);
    }

    Names listed(const std::vector<std::unique_ptr<GProject>>& list) const {
        Names names;
        for (const auto& project : list) {
            names.push_back(project->folderName());
        }
        return names;
    }
};

} // namespace

TEST_F(RecycleBinFixture, RecyclingBeforeTheBinIsListedMovesTheFolderAndTheScanFindsItOnce) {
    GProject* vehicle = lists.projects[1].get();
    ASSERT_TRUE(recycleProject(lists, vehicle));
    EXPECT_EQ(listed(lists.projects), (Names{"2017-03-04_00001", "2017-03-04_00003"}));
    EXPECT_TRUE(lists.recycledProjects.empty());
    EXPECT_EQ(folderNames(binFolder), (Names{"2017-03-04_00002_vehicle"}));
    EXPECT_EQ(folderNames(projectsFolder), (Names{"2017-03-04_00001", "2017-03-04_00003"}));

    scanProjectFolders(lists, false);
    EXPECT_EQ(listed(lists.recycledProjects), (Names{"2017-03-04_00002_vehicle"}));
    EXPECT_FALSE(lists.recycledProjects[0]->inProjects);

    // Once the bin is listed, recycling appends to it.
    ASSERT_TRUE(recycleProject(lists, lists.projects[0].get()));
    EXPECT_EQ(listed(lists.recycledProjects),
              (Names{"2017-03-04_00002_vehicle", "2017-03-04_00001"}));
    EXPECT_FALSE(lists.recycledProjects[1]->inProjects);
}

TEST_F(RecycleBinFixture, RestoringPutsTheProjectAtTheEndAndItsFolderBack) {
    scanProjectFolders(lists, false);
    GProject* first = lists.projects[0].get();
    ASSERT_TRUE(recycleProject(lists, first));
    ASSERT_TRUE(restoreProject(lists, first));
    EXPECT_TRUE(first->inProjects);
    EXPECT_EQ(listed(lists.projects),
              (Names{"2017-03-04_00002_vehicle", "2017-03-04_00003", "2017-03-04_00001"}));
    EXPECT_TRUE(lists.recycledProjects.empty());
    EXPECT_EQ(folderNames(projectsFolder),
              (Names{"2017-03-04_00001", "2017-03-04_00002_vehicle", "2017-03-04_00003"}));
    EXPECT_TRUE(folderNames(binFolder).empty());
    // A project that is not in the bin is neither moved nor listed twice.
    EXPECT_FALSE(restoreProject(lists, first));
    EXPECT_EQ(lists.projects.size(), 3u);
}

TEST_F(RecycleBinFixture, FailedMovesLeaveTheListsAndTheFlagAsTheyWere) {
    scanProjectFolders(lists, false);
    // A folder of the same name already in the bin blocks the move.
    makeFolders(binFolder, {"2017-03-04_00003"});
    GProject* third = lists.projects[2].get();
    EXPECT_FALSE(recycleProject(lists, third));
    EXPECT_TRUE(third->inProjects);
    EXPECT_EQ(lists.projects.size(), 3u);
    EXPECT_TRUE(lists.recycledProjects.empty());
    EXPECT_TRUE(fs::is_directory(projectsFolder / "2017-03-04_00003"));

    GProject* first = lists.projects[0].get();
    ASSERT_TRUE(recycleProject(lists, first));
    // Now the same name appears in Projects/ (copied there by hand): restoring must not merge.
    makeFolders(projectsFolder, {"2017-03-04_00001"});
    EXPECT_FALSE(restoreProject(lists, first));
    EXPECT_FALSE(first->inProjects);
    EXPECT_EQ(listed(lists.recycledProjects), (Names{"2017-03-04_00001"}));
    EXPECT_EQ(lists.projects.size(), 2u);
}

TEST_F(RecycleBinFixture, EmptyingDeletesTheRecycledFoldersWithTheirFiles) {
    scanProjectFolders(lists, false);
    std::ofstream(projectsFolder / "2017-03-04_00001" / "metaData.mdt") << "x";
    ASSERT_TRUE(recycleProject(lists, lists.projects[0].get()));
    ASSERT_TRUE(recycleProject(lists, lists.projects[0].get()));
    emptyRecycleBin(lists);
    EXPECT_TRUE(lists.recycledProjects.empty());
    EXPECT_TRUE(folderNames(binFolder).empty());
    EXPECT_EQ(folderNames(projectsFolder), (Names{"2017-03-04_00003"}));
    // Emptying an empty bin changes nothing.
    emptyRecycleBin(lists);
    EXPECT_EQ(lists.projects.size(), 1u);
}

TEST_F(RecycleBinFixture, EmptyingNeverFollowsALinkOutOfTheBin) {
    // Outside the bin: a folder with a precious file, reached through a link in the bin and
    // through a link inside a recycled folder.
    const fs::path outside = base / "Elsewhere";
    makeFolders(outside, {"keep"});
    std::ofstream(outside / "keep" / "drawing.png") << "precious";
    makeFolders(binFolder, {"2017-05-05_00001"});
    fs::create_directory_symlink(outside / "keep", binFolder / "2017-05-05_00001" / "link");
    fs::create_directory_symlink(outside / "keep", binFolder / "2017-05-05_00002");
    // A link in the bin is not a project the program made: it is not listed, so emptying the
    // bin leaves it alone.
    scanProjectFolders(lists, false);
    ASSERT_EQ(lists.recycledProjects.size(), 1u);

    emptyRecycleBin(lists);
    EXPECT_TRUE(lists.recycledProjects.empty());
    EXPECT_FALSE(fs::exists(fs::symlink_status(binFolder / "2017-05-05_00001")));
    EXPECT_TRUE(fs::is_symlink(binFolder / "2017-05-05_00002"));
    EXPECT_TRUE(fs::exists(outside / "keep" / "drawing.png"));
}

TEST_F(RecycleBinFixture, DeletingRefusesFoldersOutsideTheBin) {
    const fs::path outside = base / "Elsewhere" / "2017-05-05_00001";
    fs::create_directories(outside);
    EXPECT_FALSE(deleteFolderInsideBin(binFolder, outside));
    fs::create_directories(binFolder);
    EXPECT_FALSE(deleteFolderInsideBin(binFolder, outside));
    EXPECT_FALSE(deleteFolderInsideBin(binFolder, binFolder / ".."));
    EXPECT_FALSE(deleteFolderInsideBin(binFolder, binFolder / "sub" / ".." / ".." / "Elsewhere"));
    EXPECT_TRUE(fs::is_directory(outside));
    // The bin reached through a linked parent still counts as the bin.
    fs::create_directory_symlink(binFolder, base / "BinLink");
    makeFolders(binFolder, {"2017-05-05_00003"});
    EXPECT_TRUE(deleteFolderInsideBin(binFolder, base / "BinLink" / "2017-05-05_00003"));
    EXPECT_FALSE(fs::exists(binFolder / "2017-05-05_00003"));
}

TEST_F(RecycleBinFixture, AFolderThatCannotBeDeletedStaysListed) {
    // A plain file where the recycled folder should be is not ours to delete.
    scanProjectFolders(lists, false);
    ASSERT_TRUE(recycleProject(lists, lists.projects[0].get()));
    fs::remove_all(binFolder / "2017-03-04_00001");
    std::ofstream(binFolder / "2017-03-04_00001") << "not a folder";
    emptyRecycleBin(lists);
    EXPECT_EQ(listed(lists.recycledProjects), (Names{"2017-03-04_00001"}));
    EXPECT_TRUE(fs::is_regular_file(binFolder / "2017-03-04_00001"));
}

TEST_F(RecycleBinFixture, RecyclingAVehicleUnlinksTheBuildingsThatUsedIt) {
    auto* track = static_cast<GMapProject*>(lists.projects[0].get());
    auto* vehicle = static_cast<G3DModelProject*>(lists.projects[1].get());
    auto building = std::make_unique<Building>();
    building->modelId = vehicle->identity();
    track->buildings.push_back(std::move(building));
    track->relinkBuildings();
    ASSERT_EQ(track->buildings[0]->model, vehicle);
    // The bin is not listed, so the recycled vehicle is dropped from memory altogether.
    ASSERT_TRUE(recycleProject(lists, vehicle));
    EXPECT_EQ(track->buildings[0]->model, nullptr);
}
