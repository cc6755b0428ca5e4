/*
 * Checks that a track survives saving, loading, packing into a picture and unpacking elsewhere,
 * and that damaged input leaves everything as it was. Most tests use the fixture to put tracks and
 * vehicles on disk and in a ProjectLists, change the files or the stream bytes, then load them
 * through GMapProject and compare. Buildings and vehicle states refer to vehicles by identity, and
 * relinkBuildings turns a building's identity into a pointer into the list, so it has to run
 * before a track is packed. The project helpers write under the current base folder, which a
 * TempBaseFolder declared inside a test redirects for as long as it lives.
 */
#include "gfx/PictureFiles.h"
#include "gfx/TexturePixels.h"
#include "platform/AtomicFile.h"
#include "platform/BaseFolder.h"
#include "projects/ProjectFolderName.h"
#include "projects/ProjectLists.h"
#include "projects/ProjectStream.h"
#include "support/GLTestContext.h"
#include "support/TempBaseFolder.h"
#include "track/GMapProject.h"
#include "ui/ImageAtlas.h"
#include "vehicle/G3DModelProject.h"

#include "ui/QuadBatch.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The date and number in the name become the identity: this one gives {2019, 5, 6, 1}.
constexpr const char* kTrackFolder = "2019-05-06_00001";

// Fills a four-channel picture with bytes that depend on position and seed, so that swapped
// pictures or shifted rows show up in a comparison.
Bytes pattern(int width, int height, int seed) {
    Bytes pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The term i * 7 repeats after 256 bytes, which is exactly one row of a 64-pixel picture.
        // Adding i / 97 makes neighbouring rows differ, so a row read from the wrong place is
        // noticed.
        pixels[i] = static_cast<std::uint8_t>(i * 7 + seed * 31 + i / 97);
    }
    return pixels;
}

// Overwrites four bytes with the value, lowest byte first as the stream stores it. The caller must
// keep at + 4 within the buffer; nothing is inserted or resized.
void setInt32(Bytes& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i) {
        // The shift is done on the unsigned value, so a negative number keeps its bit pattern: -1
        // becomes four bytes of 255.
        bytes[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    }
}

// Reads a whole file at once. The size is asked for first and throws if the file does not exist; a
// short read is reported as a test failure but does not stop the test.
Bytes readBytes(const fs::path& path) {
    Bytes bytes(fs::file_size(path));
    FILE* in = std::fopen(path.c_str(), "rb");
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), in), bytes.size());
    std::fclose(in);
    return bytes;
}

// Replaces whatever the file held, which is how the tests put an altered metaData.mdt in place of
// the one addTrack saved. The folder must already exist.
void writeBytes(const fs::path& path, const Bytes& bytes) {
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

std::vector<std::string> folderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so two listings of the same folder can be compared
    // only after sorting.
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets its own instance and so its own temporary base folder. The OpenGL context must
// exist before a test body runs, because the helpers upload textures.
class MapProjectTest : public ::testing::Test {
protected:
    void SetUp() override { ensureGLContext(); }

    // A vehicle with a w x h drawing and one triangle, saved in its folder and listed.
    G3DModelProject& addVehicle(ProjectLists& lists, const std::string& folder, int w, int h,
                                int seed) {
        // The folder is made under the base folder that is current at the time of the call, so a
        // vehicle added after a second TempBaseFolder is declared goes there.
        fs::create_directories(baseFolder() / "Projects" / folder);
        auto vehicle = std::make_unique<G3DModelProject>();
        vehicle->openExisting(folder, true);
        const Bytes drawing = pattern(w, h, seed);
        vehicle->picture.upload(w, h, 4, drawing.data(), false, true, false, false);
        vehicle->pictureLoaded = true;
        vehicle->addVertex({0, 0, 0});
        // The seed is stored as this vertex's x, and it also sets the model size below. After
        // unpacking, seed 2 is recognised by x = 2.0 and a size of 0.05 * 2 = 0.1.
        vehicle->addVertex({static_cast<float>(seed), 0, 0});
        vehicle->addVertex({0, 1, 0.2f});
        vehicle->addTriangle(0, 0, 1, 2);
        vehicle->modelSize = 0.05f * seed;
        EXPECT_TRUE(vehicle->saveMetaData() && vehicle->savePicture());
        // The list owns the vehicle through a pointer, so the returned reference stays valid when
        // later additions make the vector grow.
        lists.projects.push_back(std::move(vehicle));
        return static_cast<G3DModelProject&>(*lists.projects.back());
    }

    // A track over a 64 x 64 picture with something in every stored field.
    GMapProject& addTrack(ProjectLists& lists, const std::string& folder) {
        fs::create_directories(baseFolder() / "Projects" / folder);
        auto track = std::make_unique<GMapProject>(&lists);
        track->setFolder(folder, true);
        const Bytes drawing = pattern(64, 64, 9);
        track->picture.upload(64, 64, 4, drawing.data(), false, true, false, false);
        track->pictureLoaded = true;
        // The defaults go in first and the lines below then replace many of them. Tests of
        // rejected or older data rely on these values differing from the defaults, for example a
        // top speed of 0.45 against 0.3.
        track->setDefaults();
        track->repeatingTile = true;
        track->roadMask.wrap = true;
        track->heightsRepeating.raise(0.1f, 0.1f, 0.2f, -0.1f, false);
        track->heightsSingle.raise(0.7f, 0.3f, 0.1f, -0.2f, false);
        track->roadMask.raise(0.5f, 0.5f, 0.1f, 0.02f, true);
        // Only ten of the eleven route entries are placed. The last one, the finish, keeps its
        // default radius of 0.1 and stays inactive, so both kinds of entry are stored. For i = 3
        // the values are 0.15, 0.75 and 0.023.
        for (int i = 0; i < 10; ++i) {
            RoutePoint& point = track->route[static_cast<std::size_t>(i)];
            point = {0.05f * i, 0.9f - 0.05f * i, 0.02f + 0.001f * i, true};
        }
        VehicleState& a = track->vehicleStates[0];
        a.topSpeed = 0.45f;
        a.firstPerson = true;
        a.thirdPersonElevation = 0.7f;
        a.vehicleScale = 0.06f;
        // These identities match the folders 2000-01-01_00001_vehicle and 2000-01-01_00002_vehicle
        // that several tests create. The track can be saved without those vehicles existing, since
        // only the identity is stored.
        a.vehicleId = {2000, 1, 1, 1};
        VehicleState& b = track->vehicleStates[1];
        b.firstPersonLookDistance = 0.02f;
        b.vehicleChosen = false;
        b.vehicleId = {2000, 1, 1, 2};
        track->onePlayer = false;
        track->hasRecord = true;
        track->recordLapTime = 12.5f;
        EXPECT_TRUE(track->save() && track->savePicture());
        lists.projects.push_back(std::move(track));
        return static_cast<GMapProject&>(*lists.projects.back());
    }

    // Appends a building that knows its model by identity alone. The model pointer is found later
    // by relinkBuildings, and the building reaches the disk only with the next save. An x of 0.25
    // gives a z of 0.75, so exchanged coordinates are noticed.
    static void addBuilding(GMapProject& track, ProjectIdentity id, float x) {
        auto building = std::make_unique<Building>();
        building->modelId = id;
        building->x = x;
        building->y = 0.01f;
        building->z = 1.0f - x;
        building->bearing = 30.0f;
        building->pitch = -5.0f;
        building->twist = 0.25f;
        building->scale = 0.07f;
        track.buildings.push_back(std::move(building));
    }

    // Compares floats exactly, because storing and loading must not change a single bit of them.
    // The identities of buildings and vehicles are not compared here; the caller checks those
    // itself.
    static void expectSameStoredFields(const GMapProject& a, const GMapProject& b) {
        EXPECT_EQ(a.repeatingTile, b.repeatingTile);
        EXPECT_EQ(a.heightsRepeating.positions, b.heightsRepeating.positions);
        EXPECT_EQ(a.heightsSingle.positions, b.heightsSingle.positions);
        EXPECT_EQ(a.roadMask.positions, b.roadMask.positions);
        EXPECT_EQ(a.roadMask.wrap, b.roadMask.wrap);
        EXPECT_EQ(a.heightsRepeating.wrap, b.heightsRepeating.wrap);
        EXPECT_EQ(a.onePlayer, b.onePlayer);
        EXPECT_EQ(a.hasRecord, b.hasRecord);
        EXPECT_EQ(a.recordLapTime, b.recordLapTime);
        // A failed ASSERT leaves only this helper and the calling test goes on. It is needed here
        // because the loop indexes both routes by the length of the first.
        ASSERT_EQ(a.route.size(), b.route.size());
        for (std::size_t i = 0; i < a.route.size(); ++i) {
            EXPECT_EQ(a.route[i].x, b.route[i].x) << i;
            EXPECT_EQ(a.route[i].z, b.route[i].z) << i;
            EXPECT_EQ(a.route[i].radius, b.route[i].radius) << i;
            EXPECT_EQ(a.route[i].active, b.route[i].active) << i;
        }
        for (int v = 0; v < 2; ++v) {
            const VehicleState& x = a.vehicleStates[static_cast<std::size_t>(v)];
            const VehicleState& y = b.vehicleStates[static_cast<std::size_t>(v)];
            EXPECT_EQ(x.firstPersonLookDistance, y.firstPersonLookDistance);
            EXPECT_EQ(x.topSpeed, y.topSpeed);
            EXPECT_EQ(x.firstPersonHeight, y.firstPersonHeight);
            EXPECT_EQ(x.thirdPersonHeight, y.thirdPersonHeight);
            EXPECT_EQ(x.firstPerson, y.firstPerson);
            EXPECT_EQ(x.thirdPersonDistance, y.thirdPersonDistance);
            EXPECT_EQ(x.thirdPersonElevation, y.thirdPersonElevation);
            EXPECT_EQ(x.vehicleScale, y.vehicleScale);
            EXPECT_EQ(x.vehicleChosen, y.vehicleChosen);
        }
        ASSERT_EQ(a.buildingCount(), b.buildingCount());
        for (int i = 0; i < a.buildingCount(); ++i) {
            const Building& x = *a.buildings[static_cast<std::size_t>(i)];
            const Building& y = *b.buildings[static_cast<std::size_t>(i)];
            EXPECT_EQ(x.x, y.x);
            EXPECT_EQ(x.y, y.y);
            EXPECT_EQ(x.z, y.z);
            EXPECT_EQ(x.bearing, y.bearing);
            EXPECT_EQ(x.pitch, y.pitch);
            EXPECT_EQ(x.twist, y.twist);
            EXPECT_EQ(x.scale, y.scale);
        }
    }

    // Built before SetUp and destroyed after the test body, so it outlives the projects a test
    // creates.
    TempBaseFolder base;
};

// The track body of a stream as a program of `version` wrote it, following the format's table.
Bytes trackStream(const GMapProject& track, int version) {
    // Runs twice, first to count the bytes and then to write them, so it must produce exactly the
    // same sequence both times.
    const auto writer = [&](ProjectStream& s) {
        s.writeHeader();
        s.writeBool(track.repeatingTile);
        track.heightsRepeating.write(s);
        track.heightsSingle.write(s);
        track.roadMask.write(s);
        // The fields accumulate with the version: a version 7 stream has the top speed, the
        // settings and the player flag, but neither buildings nor a record.
        if (version >= 2) {
            s.writeFloat(track.vehicleStates[0].topSpeed);
        }
        if (version >= 6) {
            track.vehicleStates[0].writeSettings(s);
            track.vehicleStates[1].writeSettings(s);
        }
        if (version >= 7) {
            s.writeBool(track.onePlayer);
        }
        if (version >= 8) {
            s.writeInt32(track.buildingCount());
            for (const auto& b : track.buildings) {
                // A building takes 44 bytes: four integers of identity, then seven floats.
                for (std::int32_t part :
                     {b->modelId.year, b->modelId.month, b->modelId.day, b->modelId.number}) {
                    s.writeInt32(part);
                }
                for (float value : {b->x, b->y, b->z, b->bearing, b->pitch, b->twist, b->scale}) {
                    s.writeFloat(value);
                }
            }
        }
        if (version >= 10) {
            s.writeBool(track.hasRecord);
            s.writeFloat(track.recordLapTime);
        }
        // The count is stored ahead of the entries, and each entry takes 13 bytes: one for the
        // flag and twelve for three floats. The tests that patch the route rely on this size.
        s.writeInt32(11);
        for (const RoutePoint& point : track.route) {
            s.writeBool(point.active);
            s.writeFloat(point.x);
            s.writeFloat(point.z);
            s.writeFloat(point.radius);
        }
        // The picture's width and height close the stream in its last 8 bytes. They are fixed at
        // 64, so the source has to be a track made by addTrack.
        s.writeInt32(64);
        s.writeInt32(64);
    };
    ProjectStream stream;
    stream.beginCounting();
    writer(stream);
    stream.beginWriting();
    writer(stream);
    Bytes bytes = stream.buffer();
    // The header has been written with the program's own version, so the wanted one is put over it
    // at offset 3. The length at offset 7 is already right for the bytes written.
    setInt32(bytes, 3, version);
    return bytes;
}

} // namespace

// A new track starts with a copy of the Hand_RGBA atlas as its picture, which is why the expected
// size and pixels are taken from that atlas instead of being fixed numbers.
TEST_F(MapProjectTest, DefaultsOfANewTrack) {
    base.useRuntimeIcons();
    const ImageAtlas* hand = findAtlas("Hand_RGBA");
    ASSERT_NE(hand, nullptr);
    ASSERT_GT(hand->imageWidth, 0) << "the build makes the atlases";
    GMapProject track;
    track.createNew(kTrackFolder);
    EXPECT_TRUE(track.pictureLoaded);
    EXPECT_FALSE(track.repeatingTile);
    EXPECT_EQ(track.identity(), (ProjectIdentity{2019, 5, 6, 1}));
    EXPECT_EQ(track.picture.width, hand->imageWidth);
    EXPECT_EQ(track.picture.height, hand->imageHeight);
    EXPECT_TRUE(std::equal(hand->pixels.begin(), hand->pixels.end(), track.picture.pixels.begin()));
    EXPECT_EQ(track.atlasTexture, findAtlas("Marrowby_RGBA")->texture.get());
    EXPECT_EQ(track.thumbnail.width, 512);
    EXPECT_EQ(track.route.size(), 11u);
    EXPECT_TRUE(track.route[0].selected);
    EXPECT_FALSE(track.route[1].selected);
    EXPECT_EQ(track.route[5].radius, 0.1f);
    EXPECT_EQ(track.selectedRoutePoint, 0);
    EXPECT_EQ(track.lapCount, 3);
    EXPECT_TRUE(track.onePlayer);
    EXPECT_EQ(track.vehicleStates[0].vehicleId, (ProjectIdentity{2014, 8, 26, 4}));
    EXPECT_EQ(track.vehicleStates[1].track, &track);
    EXPECT_TRUE(track.heightsRepeating.wrap);
    EXPECT_FALSE(track.heightsSingle.wrap);
    EXPECT_FALSE(track.roadMask.wrap);
    EXPECT_EQ(track.heightsSingle.maxHeight, 0.3f);
    EXPECT_EQ(track.heightsSingle.sourceRect[2], track.picture.width);
    EXPECT_FLOAT_EQ(track.roadMask.heightAt(0.3f, 0.3f), 0.005f);
    EXPECT_EQ(track.roadMask.sourceRect[1], 128);
    // The active heights follow repeatingTile: false selects the single grid here, while the saved
    // track in the next test has it true and gets the repeating one.
    EXPECT_EQ(&track.activeHeights(), &track.heightsSingle);
    // An index of -1 selects nothing and must also clear the flag on the point selected before.
    track.setSelectedRoutePoint(-1);
    EXPECT_FALSE(track.route[0].selected);
}

TEST_F(MapProjectTest, ASavedTrackLoadsBackEqual) {
    ProjectLists lists;
    GMapProject& original = addTrack(lists, kTrackFolder);
    addBuilding(original, {2000, 1, 1, 1}, 0.25f);
    addBuilding(original, {2000, 1, 1, 2}, 0.75f);
    // addTrack saved the track before it had buildings, so it must be saved again for the two new
    // ones to be in the file.
    ASSERT_TRUE(original.save());

    GMapProject loaded(&lists);
    loaded.openExisting(kTrackFolder, true);
    expectSameStoredFields(original, loaded);
    EXPECT_EQ(loaded.buildings[1]->modelId, (ProjectIdentity{2000, 1, 1, 2}));
    EXPECT_EQ(loaded.vehicleStates[0].vehicleId, (ProjectIdentity{2000, 1, 1, 1}));
    EXPECT_FALSE(loaded.route[10].active) << "the finish was never placed";
    EXPECT_EQ(loaded.route[10].radius, 0.1f);
    // Opening reads only the metadata. The picture's size is known from its stored record, but the
    // pixels stay on disk until ensurePictureLoaded is called.
    EXPECT_FALSE(loaded.pictureLoaded);
    EXPECT_EQ(loaded.picture.width, 64);
    EXPECT_FLOAT_EQ(loaded.heightsSingle.uvRect[2], 1.0f);
    EXPECT_EQ(&loaded.activeHeights(), &loaded.heightsRepeating);
    loaded.ensurePictureLoaded();
    EXPECT_EQ(loaded.picture.pixels, original.picture.pixels);
}

TEST_F(MapProjectTest, OlderVersionsKeepTheDefaultsOfWhatTheyLack) {
    ProjectLists lists;
    GMapProject& source = addTrack(lists, kTrackFolder);
    addBuilding(source, {2000, 1, 1, 1}, 0.5f);
    const GMapProject defaults;
    struct Case {
        int version;
        bool settings;  // both vehicles' settings (6)
        bool players;   // onePlayer (7)
        bool buildings; // (8)
        bool record;    // (10)
    };
    // The versions lie on both sides of the steps in the format. Version 5, for example, has the
    // top speed but no settings, so 0.45 is expected together with the default firstPerson.
    const Case cases[] = {{1, false, false, false, false},
                          {5, false, false, false, false},
                          {7, true, true, false, false},
                          {8, true, true, true, false},
                          {14, true, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Replaces the file that addTrack saved, so the load below sees only what the chosen
        // version contains.
        writeBytes(base.projects() / kTrackFolder / "metaData.mdt", trackStream(source, c.version));
        GMapProject loaded(&lists);
        loaded.openExisting(kTrackFolder, true);
        EXPECT_EQ(loaded.heightsSingle.positions, source.heightsSingle.positions);
        EXPECT_EQ(loaded.route[3].x, source.route[3].x);
        EXPECT_EQ(loaded.vehicleStates[0].topSpeed, c.version >= 2 ? 0.45f : 0.3f);
        EXPECT_EQ(loaded.vehicleStates[0].firstPerson, c.settings);
        // The source holds false and the default is true, so the expectation is the reverse of
        // whether the settings were stored. The player flag below works the same way.
        EXPECT_EQ(loaded.vehicleStates[1].vehicleChosen, !c.settings);
        EXPECT_EQ(loaded.onePlayer, !c.players);
        EXPECT_EQ(loaded.buildingCount(), c.buildings ? 1 : 0);
        EXPECT_EQ(loaded.hasRecord, c.record);
        EXPECT_EQ(loaded.recordLapTime, c.record ? 12.5f : 0.0f);
        EXPECT_EQ(loaded.vehicleStates[0].thirdPersonHeight,
                  defaults.vehicleStates[0].thirdPersonHeight);
    }
}

TEST_F(MapProjectTest, RouteCountsOtherThanElevenKeepElevenEntries) {
    ProjectLists lists;
    GMapProject& source = addTrack(lists, kTrackFolder);
    // The eleven entries are written in full first, because the position of the count is worked
    // out from the end of the complete stream.
    Bytes bytes = trackStream(source, 14);
    // Cut the route to its first two entries: the count sits 8 + 11 * 13 bytes before the end.
    const std::size_t countAt = bytes.size() - 8 - 11 * 13 - 4;
    setInt32(bytes, countAt, 2);
    // Removes the nine entries after the second, 9 * 13 = 117 bytes, and keeps the 8 bytes of the
    // picture record behind them.
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(countAt + 4 + 2 * 13), bytes.end() - 8);
    // The length field has to shrink with the stream; a length larger than the file is refused,
    // and the test would then see defaults for the wrong reason.
    setInt32(bytes, 7, static_cast<std::int32_t>(bytes.size()));
    writeBytes(base.projects() / kTrackFolder / "metaData.mdt", bytes);
    GMapProject loaded(&lists);
    loaded.openExisting(kTrackFolder, true);
    ASSERT_EQ(loaded.route.size(), 11u);
    EXPECT_TRUE(loaded.route[1].active);
    EXPECT_FALSE(loaded.route[2].active);
    EXPECT_EQ(loaded.route[2].radius, 0.1f);
    EXPECT_EQ(loaded.picture.width, 64) << "the picture record after the route was read";
}

TEST_F(MapProjectTest, HostileMetaDataLeavesTheDefaults) {
    ProjectLists lists;
    GMapProject& source = addTrack(lists, kTrackFolder);
    addBuilding(source, {2000, 1, 1, 1}, 0.5f);
    const Bytes good = trackStream(source, 14);
    // Adds up what comes before the building count: the header, the repeating flag, three grids of
    // 41 + 16900 bytes, the top speed, two settings blocks of 46 bytes and the player flag. That
    // is 50932, and it must follow any change to the format.
    const std::size_t buildingsAt = 11 + 1 + 3 * (41 + 4225 * 4) + 4 + 2 * 46 + 1;
    std::vector<Bytes> hostile;
    const std::pair<std::size_t, std::int32_t> patches[] = {
        {buildingsAt, 10001},                     // more buildings than a track holds
        {buildingsAt, -1},                        // a negative count
        {buildingsAt, 2},                         // more buildings than bytes
        {11 + 1 + 8, 129},                        // a height grid of another size
        {11 + 1 + 25, -1},                        // a source rectangle off the picture
        {11 + 1 + 25 + 8, 2147483647},            // one whose width overflows
        {good.size() - 8 - 11 * 13 - 4, 1000000}, // more route entries than bytes
        {good.size() - 4, 48},                    // picture height not a power of two
    };
    // Each patch is made on a fresh copy, so every stream has exactly one wrong value and a
    // rejection can be put down to it.
    for (const auto& [at, value] : patches) {
        Bytes bytes = good;
        setInt32(bytes, at, value);
        hostile.push_back(bytes);
    }
    // Cuts the stream at 11, 1008, 2005 and so on up to 50858 bytes. The length field is set to
    // match each time, so the reader gets past the length check and has to notice that the fields
    // run out.
    for (std::size_t length = 11; length < good.size(); length += 997) {
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        setInt32(cut, 7, static_cast<std::int32_t>(length));
        hostile.push_back(cut);
    }
    // Two bytes are too few even for the 11-byte header.
    hostile.push_back(Bytes{'{', '>'});
    hostile.push_back(Bytes(good.begin(), good.end() - 1)); // the length field says more
    const GMapProject defaults;
    for (std::size_t i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(i);
        writeBytes(base.projects() / kTrackFolder / "metaData.mdt", hostile[i]);
        GMapProject loaded(&lists);
        loaded.openExisting(kTrackFolder, true);
        // Every value checked here differs between the source and the defaults, so a partly
        // applied stream would show. This matters most for the wrong picture height, which comes
        // last, after all other fields have been read.
        EXPECT_FALSE(loaded.repeatingTile);
        EXPECT_EQ(loaded.heightsRepeating.positions, defaults.heightsRepeating.positions);
        EXPECT_EQ(loaded.vehicleStates[0].topSpeed, 0.3f);
        EXPECT_EQ(loaded.buildingCount(), 0);
        EXPECT_FALSE(loaded.route[0].active);
        EXPECT_EQ(loaded.picture.width, 1024);
    }
}

TEST_F(MapProjectTest, BuildingsFindTheirModelsInTheProjectList) {
    ProjectLists lists;
    GMapProject& track = addTrack(lists, kTrackFolder);
    addVehicle(lists, "2000-01-01_00001_vehicle", 32, 32, 1);
    // A track with the same identity as a vehicle is not a model.
    addTrack(lists, "2000-01-01_00002");
    lists.projects.back()->setIdentity({2000, 1, 1, 2});
    addBuilding(track, {2000, 1, 1, 1}, 0.2f);
    addBuilding(track, {2000, 1, 1, 2}, 0.4f);
    track.relinkBuildings();
    // The list holds the track at 0, the vehicle at 1 and the second track at 2, so the first
    // building gets index 1. An unmatched building gets index 0, which is also a real position, so
    // only the null model tells that nothing was found.
    EXPECT_EQ(track.buildings[0]->model, lists.projects[1].get());
    EXPECT_EQ(track.buildings[0]->modelIndex, 1);
    EXPECT_EQ(track.buildings[1]->model, nullptr);
    EXPECT_EQ(track.buildings[1]->modelIndex, 0);
}

TEST_F(MapProjectTest, APackedTrackBringsItsVehiclesIntoAnotherBaseFolder) {
    const fs::path packed = base.path() / "entry.png";
    Bytes trackPixels;
    Bytes narrowPixels;
    Bytes widePixels;
    {
        ProjectLists lists;
        GMapProject& track = addTrack(lists, kTrackFolder);
        G3DModelProject& narrow = addVehicle(lists, "2000-01-01_00001_vehicle", 32, 16, 1);
        G3DModelProject& wide = addVehicle(lists, "2000-01-01_00002_vehicle", 128, 32, 2);
        addVehicle(lists, "2000-01-01_00003_vehicle", 16, 16, 3); // not used by the track
        // The narrow vehicle is used by two buildings and the wide one by one, so the packed track
        // must hold two vehicles, not three.
        addBuilding(track, narrow.identity(), 0.1f);
        addBuilding(track, wide.identity(), 0.2f);
        addBuilding(track, narrow.identity(), 0.3f);
        track.vehicleStates[1].vehicleChosen = true;
        // addBuilding sets only identities, so the buildings are linked to their models before
        // packing.
        track.relinkBuildings();
        ASSERT_TRUE(track.writePackedPicture(packed));
        // The pixels are copied out because the lists, and the projects in them, are gone at the
        // end of this block.
        trackPixels = track.picture.pixels;
        narrowPixels = narrow.picture.pixels;
        widePixels = wide.picture.pixels;
    }
    const DecodeResult image = decodePng(packed.string(), false, true);
    ASSERT_TRUE(image.picture);
    EXPECT_EQ(image.picture->width, 128) << "as wide as the widest vehicle";

    TempBaseFolder other;
    fs::copy_file(packed, other.path() / "entry.png");
    ProjectLists lists;
    GMapProject& track = addTrack(lists, kTrackFolder);
    track.buildings.clear();
    ASSERT_TRUE(track.loadStream(other.path() / "entry.png", false));

    // The receiving track comes first, followed by the narrow and the wide vehicle. The unused 16
    // x 16 vehicle was left out of the packed picture.
    ASSERT_EQ(lists.projects.size(), 3u);
    auto& first = static_cast<G3DModelProject&>(*lists.projects[1]);
    auto& second = static_cast<G3DModelProject&>(*lists.projects[2]);
    EXPECT_TRUE(fs::exists(first.currentFolder() / "metaData.mdt"));
    EXPECT_TRUE(fs::exists(second.currentFolder() / "landscape.png"));
    EXPECT_TRUE(fs::exists(second.currentFolder() / "thumbnail.png"));
    EXPECT_EQ(first.currentFolder().parent_path(), other.projects());
    EXPECT_EQ(first.picture.pixels, narrowPixels);
    EXPECT_EQ(second.picture.pixels, widePixels);
    EXPECT_EQ(second.modelSize, 0.1f);
    EXPECT_EQ(second.vertices[1].x, 2.0f);
    EXPECT_EQ(track.picture.pixels, trackPixels);
    ASSERT_EQ(track.buildingCount(), 3);
    EXPECT_EQ(track.buildings[0]->model, &first);
    EXPECT_EQ(track.buildings[1]->model, &second);
    EXPECT_EQ(track.buildings[2]->model, &first);
    // The vehicle states named the old identities, so these must have been translated along with
    // the buildings.
    EXPECT_EQ(track.vehicleStates[0].vehicleId, first.identity());
    EXPECT_EQ(track.vehicleStates[1].vehicleId, second.identity());
    EXPECT_EQ(track.recordLapTime, 12.5f);

    // The new vehicles load back from their own folders.
    G3DModelProject reopened;
    reopened.openExisting(second.folderName(), true);
    EXPECT_EQ(reopened.identity(), second.identity());
    EXPECT_EQ(reopened.vertexCount, 3);
    // The track's files were rewritten.
    GMapProject reloaded(&lists);
    reloaded.openExisting(kTrackFolder, true);
    reloaded.relinkBuildings();
    EXPECT_EQ(reloaded.buildings[1]->model, &second);

    // A second import makes a second set, and each track keeps its own.
    GMapProject& again = addTrack(lists, "2019-05-06_00002");
    ASSERT_TRUE(again.loadStream(other.path() / "entry.png", false));
    // The second import adds to the list instead of reusing vehicles: the new track is at 3 and
    // its own two vehicles are at 4 and 5.
    ASSERT_EQ(lists.projects.size(), 6u);
    EXPECT_EQ(again.buildings[0]->model, lists.projects[4].get());
    EXPECT_EQ(track.buildings[0]->model, &first);
    EXPECT_NE(lists.projects[4]->identity(), first.identity());
}

TEST_F(MapProjectTest, IdentitiesAreTranslatedOnceEvenWhenOldAndNewOverlap) {
    const fs::path packed = base.path() / "entry.png";
    // Unpacked vehicles are numbered under the current date, so old identities from today are the
    // ones that can collide with new ones.
    const LocalDate today = todayLocalDate();
    const ProjectIdentity one{today.year, today.month, today.day, 1};
    const ProjectIdentity two{today.year, today.month, today.day, 2};
    {
        // Vehicle 2 of today comes first in the list, vehicle 1 second.
        ProjectLists lists;
        GMapProject& track = addTrack(lists, kTrackFolder);
        G3DModelProject& b = addVehicle(lists, formatFolderName(today, 2, "_vehicle"), 16, 16, 2);
        G3DModelProject& a = addVehicle(lists, formatFolderName(today, 1, "_vehicle"), 16, 16, 1);
        ASSERT_EQ(b.identity(), two);
        addBuilding(track, a.identity(), 0.1f);
        addBuilding(track, b.identity(), 0.2f);
        track.relinkBuildings();
        ASSERT_TRUE(track.writePackedPicture(packed));
    }
    // In an empty base folder the first packed vehicle (old 2) becomes new 1, the second
    // (old 1) new 2: every reference must end up at the vehicle it meant.
    TempBaseFolder other;
    ProjectLists lists;
    GMapProject& track = addTrack(lists, kTrackFolder);
    track.buildings.clear();
    ASSERT_TRUE(track.loadStream(packed, false));
    auto& newFromTwo = static_cast<G3DModelProject&>(*lists.projects[1]);
    auto& newFromOne = static_cast<G3DModelProject&>(*lists.projects[2]);
    EXPECT_EQ(newFromTwo.identity(), one);
    EXPECT_EQ(newFromTwo.vertices[1].x, 2.0f);
    // Old 2 becomes 1 and old 1 becomes 2. If the replacements were made one after the other on
    // the same references, a reference to old 2 would turn into 1 and then back into 2, and both
    // buildings would stand as the same vehicle.
    EXPECT_EQ(track.buildings[0]->model, &newFromOne);
    EXPECT_EQ(track.buildings[1]->model, &newFromTwo);
}

TEST_F(MapProjectTest, ABadPackedPictureMakesNoFoldersAndChangesNothing) {
    const fs::path packed = base.path() / "entry.png";
    {
        ProjectLists lists;
        GMapProject& track = addTrack(lists, kTrackFolder);
        addBuilding(track, addVehicle(lists, "2000-01-01_00001_vehicle", 32, 16, 1).identity(),
                    0.1f);
        addBuilding(track, addVehicle(lists, "2000-01-01_00002_vehicle", 32, 16, 2).identity(),
                    0.2f);
        track.relinkBuildings();
        ASSERT_TRUE(track.writePackedPicture(packed));
    }
    // The rows come bottom first here, so the packed stream begins at the first byte of the pixels
    // and stream offsets can be used on them directly.
    DecodeResult image = decodePng(packed.string(), false, true);
    ASSERT_TRUE(image.picture);
    const DecodedPicture good = *image.picture;
    // The second vehicle's picture record says its rows start far below the picture.
    const std::size_t countAt = 11;
    // Changes one integer of the stream and saves the result as a PNG. Every call writes the same
    // file, so the returned path has to be used before the next call.
    const auto damaged = [&](std::size_t at, std::int32_t value) {
        DecodedPicture copy = good;
        setInt32(copy.pixels, at, value);
        // Packed row 0 is the PNG's bottom row.
        Bytes topDown(copy.pixels.size());
        const std::size_t row = static_cast<std::size_t>(copy.width) * 4;
        for (int r = 0; r < copy.height; ++r) {
            // Row 0 goes to the last row of the PNG and the top row to the first, which undoes the
            // bottom-first order of the decoded picture.
            std::copy_n(&copy.pixels[r * row], row, &topDown[(copy.height - 1 - r) * row]);
        }
        const fs::path path = base.path() / "damaged.png";
        EXPECT_TRUE(savePng(path.string(), topDown.data(), copy.width, copy.height));
        return path;
    };

    TempBaseFolder other;
    ProjectLists lists;
    GMapProject& track = addTrack(lists, kTrackFolder);
    const Bytes metaData = readBytes(other.projects() / kTrackFolder / "metaData.mdt");
    const std::vector<std::string> before = folderNames(other.projects());
    // Puts the stream's length together from the three low bytes of the field at offset 7, which
    // is enough for streams under 16 MiB.
    const std::size_t total = static_cast<std::size_t>(good.pixels[7]) |
                              static_cast<std::size_t>(good.pixels[8]) << 8 |
                              static_cast<std::size_t>(good.pixels[9]) << 16;
    // The last record is the track's: width, height, first row in the last 12 bytes.
    const std::pair<std::size_t, std::int32_t> cases[] = {
        {countAt, 3},                           // a vehicle more than there is
        {countAt, -1},     {total - 4, 100000}, // the track picture's rows lie outside
        {total - 12, 256}, // the track picture is wider than the packed picture
        {7, 1000000000},   // the stream is longer than the picture
    };
    for (const auto& [at, value] : cases) {
        SCOPED_TRACE(testing::Message() << at << " = " << value);
        // The same track takes every damaged picture in turn, so a refused one must leave it
        // unchanged for the next case as well as for the checks below.
        EXPECT_FALSE(track.loadStream(damaged(at, value), false));
        EXPECT_EQ(folderNames(other.projects()), before);
        EXPECT_EQ(lists.projects.size(), 1u);
        EXPECT_EQ(track.buildingCount(), 0);
        EXPECT_EQ(track.picture.width, 64);
        EXPECT_EQ(readBytes(other.projects() / kTrackFolder / "metaData.mdt"), metaData);
    }

    // A disk that fills up while the second vehicle is written leaves no vehicle folder.
    std::uintmax_t firstVehicleBytes = 0;
    {
        TempBaseFolder measure;
        ProjectLists measured;
        // A complete import into a third base folder shows how many bytes the first vehicle's
        // files take, so the limit below follows the real sizes.
        ASSERT_TRUE(addTrack(measured, kTrackFolder).loadStream(packed, false));
        for (const fs::directory_entry& file :
             fs::directory_iterator(measured.projects[1]->currentFolder())) {
            firstVehicleBytes += file.file_size();
        }
    }
    // The first vehicle fits and writing stops ten bytes further on, so a finished vehicle folder
    // already exists and has to be removed again.
    setAtomicWriteByteBudgetForTesting(firstVehicleBytes + 10);
    EXPECT_FALSE(track.loadStream(packed, false));
    // The limit applies to the whole program and must be lifted before anything else is saved. The
    // check above is an EXPECT so that this line is reached even when it fails.
    setAtomicWriteByteBudgetForTesting(std::nullopt);
    EXPECT_EQ(folderNames(other.projects()), before);
    EXPECT_EQ(lists.projects.size(), 1u);
    EXPECT_EQ(track.buildingCount(), 0);
}

TEST_F(MapProjectTest, APlainPictureIsCentredOnATransparentSquare) {
    Bytes pixels(1000 * 600 * 4, 200);
    pixels[0] = 11; // top-left pixel of the file
    const fs::path path = base.path() / "track.png";
    ASSERT_TRUE(savePng(path.string(), pixels.data(), 1000, 600));
    GMapProject track;
    track.setFolder(kTrackFolder, true);
    ASSERT_TRUE(track.loadStream(path, false));
    EXPECT_TRUE(track.pictureLoaded);
    ASSERT_EQ(track.picture.width, 1024);
    ASSERT_EQ(track.picture.height, 1024);
    // Gives the four bytes of a pixel, counted from the top-left corner of the 1024-pixel square.
    const auto at = [&](int x, int y) {
        return &track.picture.pixels[(static_cast<std::size_t>(y) * 1024 + x) * 4];
    };
    // The margins are (1024 - 1000) / 2 = 12 and (1024 - 600) / 2 = 212, so the picture covers
    // columns 12 to 1011 and rows 212 to 811. The marked corner also shows that it was not turned
    // upside down.
    EXPECT_EQ(at(12, 212)[0], 11);
    EXPECT_EQ(at(12, 212)[3], 200);
    EXPECT_EQ(at(11, 212)[3], 0);
    EXPECT_EQ(at(12, 211)[3], 0);
    EXPECT_EQ(at(1011, 811)[3], 200);
    EXPECT_EQ(at(1012, 811)[3], 0);
    // The height grids must cover the new picture after it is loaded, so their rectangles are
    // checked too.
    EXPECT_EQ(track.heightsSingle.sourceRect[2], 1024);
    EXPECT_FLOAT_EQ(track.heightsRepeating.uvRect[3], 1.0f);
    EXPECT_FALSE(track.loadStream(base.path() / "missing.png", false));
}

TEST_F(MapProjectTest, RefreshTakesThePictureBackFromTheCard) {
    ProjectLists lists;
    GMapProject& track = addTrack(lists, kTrackFolder);
    // Painting changes only the card's copy.
    const Bytes painted(64 * 64 * 4, 90);
    // The upload goes to whichever texture is bound, so the track's picture is bound first. The
    // pixels kept in memory still hold the old drawing until refreshFromPicture reads the texture
    // back.
    bindTexture(&track.picture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, painted.data());
    ASSERT_TRUE(track.refreshFromPicture());
    EXPECT_EQ(track.picture.pixels, painted);
    // Writes both the picture and its thumbnail, and the two files are read back separately below.
    ASSERT_TRUE(track.savePictures());
    const DecodeResult saved =
        decodePng((base.projects() / kTrackFolder / "landscape.png").string(), false, false);
    ASSERT_TRUE(saved.picture);
    EXPECT_EQ(saved.picture->pixels, painted);
    const DecodeResult thumbnail = decodePng(
        (base.projects() / kTrackFolder / "landscapeThumbnail.png").string(), false, false);
    ASSERT_TRUE(thumbnail.picture);
    EXPECT_EQ(thumbnail.picture->width, 512);
    // A 64-pixel picture is smaller than the thumbnail: the resampler only reduces.
    EXPECT_EQ(track.thumbnail.pixels, thumbnail.picture->pixels);
}
