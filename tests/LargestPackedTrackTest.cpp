// The largest packed track the program's data allows is written, read back whole, and every
// record in it passes the checks the reader applies to pictures from outside.

#include "support/LargestPackedTrack.h"
#include "gfx/PictureFiles.h"
#include "platform/BaseFolder.h"
#include "support/GLTestContext.h"
#include "support/TempBaseFolder.h"
#include "support/TestAtlas.h"
#include "track/GMapProject.h"
#include "track/PackedTrack.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// An empty track in Projects/ of the current base folder, ready to take a packed picture.
GMapProject& addReceivingTrack(ProjectLists& lists) {
    constexpr const char* kFolder = "2022-01-02_00001";
    fs::create_directories(baseFolder() / "Projects" / kFolder);
    auto track = std::make_unique<GMapProject>(&lists);
    track->setFolder(kFolder, true);
    const Bytes drawing(16 * 16 * 4, 200);
    track->picture.upload(16, 16, 4, drawing.data(), false, true, false, false);
    track->pictureLoaded = true;
    track->setDefaults();
    lists.projects.push_back(std::move(track));
    return static_cast<GMapProject&>(*lists.projects.back());
}

} // namespace

TEST(LargestPackedTrack, IsWrittenAndReadBackWholeAndPassesEveryCheckOfTheReader) {
    ensureGLContext();
    TempBaseFolder source;
    const fs::path packed = source.path() / "entry.png";
    ProjectLists sourceLists;
    LargestPackedTrack made(sourceLists);
    GMapProject& original = made.track;
    ASSERT_TRUE(original.writePackedPicture(packed));

    // The reader of pictures from outside takes it within its limits ...
    const DecodeResult decoded = decodePicture(packed.string());
    ASSERT_TRUE(decoded.picture) << decoded.error;
    const DecodedPicture& picture = *decoded.picture;
    int picturesHigh = LargestPackedTrack::kPictureSide;
    for (const G3DModelProject* vehicle : made.vehicles) {
        picturesHigh += vehicle->picture.height;
    }
    EXPECT_EQ(picture.width, LargestPackedTrack::kPictureSide);
    EXPECT_GT(picture.height, picturesHigh) << "the stream's rows come first";
    EXPECT_LE(picture.height, kMaxPngSide);

    // ... and every record in it passes the checks of the packed-picture reader, whole.
    PackedTrack contents(original);
    ASSERT_TRUE(original.parsePackedPicture(picture, contents));
    ASSERT_EQ(contents.vehicles.size(), made.vehicles.size());
    for (std::size_t i = 0; i < made.vehicles.size(); ++i) {
        SCOPED_TRACE(i);
        const G3DModelProject& vehicle = *made.vehicles[i];
        const PackedTrack::Vehicle& read = contents.vehicles[i];
        EXPECT_EQ(read.body.identity, vehicle.identity());
        EXPECT_EQ(read.body.vertexCount, vehicle.vertexCount);
        EXPECT_EQ(read.picture.width, vehicle.picture.width);
        EXPECT_EQ(read.picture.height, vehicle.picture.height);
    }
    EXPECT_EQ(contents.body.buildings.size(), static_cast<std::size_t>(GMapProject::maxBuildings));
    EXPECT_EQ(contents.picture.pixels, original.picture.pixels);

    // Unpacked into another base folder by the program's own loader, then saved there: the
    // files are the original's byte for byte, once the original's references carry the
    // identities the unpacking gave its vehicles.
    TempBaseFolder other;
    ProjectLists otherLists;
    GMapProject& unpacked = addReceivingTrack(otherLists);
    ASSERT_TRUE(unpacked.loadStream(packed, false));
    ASSERT_EQ(otherLists.projects.size(), 1 + made.vehicles.size());
    std::vector<std::pair<ProjectIdentity, ProjectIdentity>> renamed; // old, new
    for (std::size_t i = 0; i < made.vehicles.size(); ++i) {
        SCOPED_TRACE(i);
        G3DModelProject& vehicle = *made.vehicles[i];
        auto& copy = static_cast<G3DModelProject&>(*otherLists.projects[i + 1]);
        EXPECT_EQ(copy.picture.pixels, vehicle.picture.pixels);
        renamed.emplace_back(vehicle.identity(), copy.identity());
        vehicle.setIdentity(copy.identity());
        ASSERT_TRUE(vehicle.saveMetaData());
        EXPECT_EQ(readFileBytes(copy.fileInFolder("metaData.mdt")),
                  readFileBytes(vehicle.fileInFolder("metaData.mdt")));
    }
    const auto newIdentity = [&](const ProjectIdentity& old) {
        for (const auto& [before, after] : renamed) {
            if (before == old) {
                return after;
            }
        }
        ADD_FAILURE() << "a reference to no packed vehicle";
        return old;
    };
    for (auto& building : original.buildings) {
        building->modelId = newIdentity(building->modelId);
    }
    for (VehicleState& state : original.vehicleStates) {
        state.vehicleId = newIdentity(state.vehicleId);
    }
    ASSERT_TRUE(original.save());
    EXPECT_EQ(readFileBytes(unpacked.fileInFolder("metaData.mdt")),
              readFileBytes(original.fileInFolder("metaData.mdt")));
    EXPECT_EQ(unpacked.picture.pixels, original.picture.pixels);
    // The buildings stand as the unpacked vehicles (the first is driven, not a building).
    for (std::size_t i = 1; i < made.vehicles.size(); ++i) {
        EXPECT_EQ(unpacked.buildings[i - 1]->model, otherLists.projects[i + 1].get()) << i;
    }
}
