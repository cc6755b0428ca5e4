// Packed pictures made by hand to lie: huge and negative counts and sizes, rows past the end of
// the picture, pictures on rows the stream or another picture already holds. Each is refused
// whole: the project stays as it was and no vehicle folder is left behind.

#include "gfx/PictureFiles.h"
#include "platform/BaseFolder.h"
#include "projects/ProjectLists.h"
#include "support/GLTestContext.h"
#include "support/TempBaseFolder.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>
#include <lodepng.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Both tracks, the packed one and the one the forgeries are loaded into, use this folder name,
// each under its own base folder.
constexpr const char* kTrackFolder = "2019-05-06_00001";
// Bytes 7 to 10, the last four of the header, hold the total stream length, so whatever follows
// the header starts at byte 11.
constexpr std::size_t kHeaderBytes = 11;
constexpr std::size_t kRecordBytes = 12; // width, height, first row

// Writes the value lowest byte first, so -5 becomes FB FF FF FF. The shift works on the unsigned
// form, which gives every bit of a negative number a defined place. There is no bounds check: at +
// 3 must lie inside the vector.
void setInt32(Bytes& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    }
}

// Reads back what setInt32 writes. The top byte is widened to unsigned before its shift, because a
// byte of 128 or more moved up 24 places would not fit a signed int.
std::int32_t int32At(const Bytes& bytes, std::size_t at) {
    return static_cast<std::int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                     static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// A file that can't be opened gives an empty vector, not an error.
Bytes fileBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Byte i is i * 5 + seed modulo 256, so pictures with different seeds differ in every byte and
// can't be mistaken for each other.
Bytes pattern(int width, int height, int seed) {
    Bytes pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint8_t>(i * 5 + seed);
    }
    return pixels;
}

// The packed rows of a packed picture file, packed row 0 (the stream's start) first.
DecodedPicture packedRows(const fs::path& path) {
    // A failed decode is recorded as a test failure and yields an empty picture, so the optional
    // is never dereferenced without a value.
    DecodeResult decoded = decodePng(path.string(), false, true);
    EXPECT_TRUE(decoded.picture) << decoded.error;
    return decoded.picture ? *decoded.picture : DecodedPicture{};
}

// Encodes packed rows as the PNG a forger would make: packed row 0 at the bottom.
fs::path writeForgery(const fs::path& path, const DecodedPicture& packed) {
    // Rows are copied whole, four bytes to a pixel. With 64 rows, packed row 0 lands in file row
    // 63 and packed row 63 in file row 0; bytes within a row keep their order.
    const std::size_t row = static_cast<std::size_t>(packed.width) * 4;
    Bytes topDown(packed.pixels.size());
    for (int r = 0; r < packed.height; ++r) {
        std::copy_n(&packed.pixels[static_cast<std::size_t>(r) * row], row,
                    &topDown[static_cast<std::size_t>(packed.height - 1 - r) * row]);
    }
    EXPECT_EQ(lodepng::encode(path.string(), topDown, static_cast<unsigned>(packed.width),
                              static_cast<unsigned>(packed.height)),
              0u);
    return path;
}

// Paths are relative to the folder and sorted, because directory iteration has no fixed order and
// two listings are compared for equality. Subfolders are walked too, so a stray file at any depth
// changes the result.
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        names.push_back(entry.path().lexically_relative(folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// One lie: a single int32 overwritten in an otherwise genuine stream. The stream starts at packed
// row 0, so a stream offset is also an index into the packed pixels.
struct Forgery {
    const char* what;
    std::size_t at; // byte of the packed rows
    std::int32_t value;
};

// Each test gets its own temporary base folder and builds its projects through the two helpers,
// which save them to disk as well as adding them to the lists.
class HostilePackedPictureTest : public ::testing::Test {
protected:
    void SetUp() override { ensureGLContext(); }

    // A vehicle with a w x h drawing and one triangle in Projects/ of the current base folder.
    static G3DModelProject& addVehicle(ProjectLists& lists, const std::string& folder, int w,
                                       int h) {
        // The width doubles as the seed of the drawing, so vehicles of different widths also
        // differ in their pixels. The mesh is the same for each vehicle, which lets the first test
        // use one body size for both.
        fs::create_directories(baseFolder() / "Projects" / folder);
        auto vehicle = std::make_unique<G3DModelProject>();
        vehicle->openExisting(folder, true);
        const Bytes drawing = pattern(w, h, w);
        vehicle->picture.upload(w, h, 4, drawing.data(), false, true, false, false);
        vehicle->pictureLoaded = true;
        vehicle->addVertex({0, 0, 0});
        vehicle->addVertex({1, 0, 0});
        vehicle->addVertex({0, 1, 0.2f});
        vehicle->addTriangle(0, 0, 1, 2);
        EXPECT_TRUE(vehicle->saveMetaData());
        lists.projects.push_back(std::move(vehicle));
        // The list owns the vehicle through a pointer, so this reference stays valid when later
        // additions make the vector grow.
        return static_cast<G3DModelProject&>(*lists.projects.back());
    }

    // A saved track over a 64 x 64 picture, in Projects/ of the current base folder.
    static GMapProject& addTrack(ProjectLists& lists) {
        fs::create_directories(baseFolder() / "Projects" / kTrackFolder);
        auto track = std::make_unique<GMapProject>(&lists);
        track->setFolder(kTrackFolder, true);
        const Bytes drawing = pattern(64, 64, 3);
        track->picture.upload(64, 64, 4, drawing.data(), false, true, false, false);
        track->pictureLoaded = true;
        track->setDefaults();
        // Set after setDefaults, which could otherwise overwrite it, and before save, so that the
        // file on disk has it too.
        track->route[2].active = true;
        EXPECT_TRUE(track->save() && track->savePicture());
        lists.projects.push_back(std::move(track));
        return static_cast<GMapProject&>(*lists.projects.back());
    }

    TempBaseFolder base;
};

} // namespace

// Packs a track with two vehicles, works out where each field of the stream lies, then falsifies
// one field at a time and loads the result into another track. Offsets come from file sizes and
// are checked against known values before any byte is changed.
TEST_F(HostilePackedPictureTest, AForgedTrackPictureIsRefusedWholeAndMakesNoFolder) {
    const fs::path packedPath = base.path() / "entry.png";
    std::size_t trackBody = 0;
    std::size_t vehicleBody = 0;
    {
        ProjectLists lists;
        GMapProject& track = addTrack(lists);
        G3DModelProject& first = addVehicle(lists, "2000-01-01_00001_vehicle", 32, 16);
        G3DModelProject& second = addVehicle(lists, "2000-01-01_00002_vehicle", 16, 16);
        // The buildings refer to the vehicles by identity, and this is what brings both vehicles
        // into the packed picture.
        for (const G3DModelProject* vehicle : {&first, &second}) {
            auto building = std::make_unique<Building>();
            building->modelId = vehicle->identity();
            track.buildings.push_back(std::move(building));
        }
        // Neither vehicle state may ask for a vehicle of its own, since the layout worked out
        // below has room for exactly the two the buildings use.
        track.vehicleStates[0].vehicleChosen = false;
        track.vehicleStates[1].vehicleChosen = false;
        // The new buildings were given only a model id, so they are linked to their vehicles
        // before the track is packed.
        track.relinkBuildings();
        ASSERT_TRUE(track.writePackedPicture(packedPath));
        // A metaData.mdt holds the header, the body and the picture's width and height.
        trackBody = fs::file_size(track.fileInFolder("metaData.mdt")) - kHeaderBytes - 8 +
                    2 * 44 /* the buildings added since it was saved */;
        // Measured on the first vehicle but used for both: their meshes match, and the differing
        // picture sizes sit in the 8 bytes taken off here.
        vehicleBody = fs::file_size(first.fileInFolder("metaData.mdt")) - kHeaderBytes - 8;
    }
    const DecodedPicture good = packedRows(packedPath);
    ASSERT_EQ(good.width, 64);
    // Layout: header, vehicle count, track body, then per vehicle its picture record and body,
    // and last the track picture's record.
    const std::size_t count = kHeaderBytes;
    // The vehicle count is an int32 at byte 11, so the track body starts at byte 15 and the first
    // vehicle's record follows it.
    const std::size_t first = count + 4 + trackBody;
    const std::size_t second = first + kRecordBytes + vehicleBody;
    const std::size_t trackRecord = second + kRecordBytes + vehicleBody;
    // The track record comes last, so its end must equal the length in the header. The three
    // widths, 32, 16 and 64, all differ, so an offset that has slipped to another record fails
    // here instead of forging the wrong field.
    ASSERT_EQ(int32At(good.pixels, 7), static_cast<std::int32_t>(trackRecord + kRecordBytes));
    ASSERT_EQ(int32At(good.pixels, first), 32);
    ASSERT_EQ(int32At(good.pixels, second), 16);
    ASSERT_EQ(int32At(good.pixels, trackRecord), 64);
    const std::int32_t firstRow = int32At(good.pixels, first + 8);
    const std::int32_t secondRow = int32At(good.pixels, second + 8);

    // Within a record, +0 is the width, +4 the height and +8 the first row. A vehicle body follows
    // its record: the vertex count is at +4, and the triangle group value lies past three ints,
    // three vertices of 12 bytes and 3 more bytes, 51 bytes in. Row 0 belongs to the stream
    // itself, and good.height is the first row that does not exist.
    const Forgery forgeries[] = {
        {"a vehicle count near the int limit", count, 2147483647},
        {"more vehicles than a packed picture may carry", count, 257},
        {"a negative vehicle count", count, -5},
        {"a stream longer than the picture", 7, 2147483647},
        {"a negative picture width", first, -32},
        {"a negative picture height", first + 4, -16},
        {"a picture wider than the packed rows", first, 4096},
        {"a picture taller than the largest texture", first + 4, 16384},
        {"a first row past the end of the picture", first + 8, 1 << 30},
        {"a negative first row", first + 8, -1},
        {"a picture on the rows of the stream", first + 8, 0},
        {"two pictures on the same rows", second + 8, firstRow},
        {"the track picture over a vehicle's", trackRecord + 8, secondRow},
        {"the track picture below the last row", trackRecord + 8, good.height},
        {"more vertices than room", first + kRecordBytes + 4, 70000},
        {"no triangle group", first + kRecordBytes + 12 + 3 * 12 + 3, 0},
    };

    // The forgeries are unpacked in another base folder that holds one track.
    TempBaseFolder other;
    ProjectLists lists;
    GMapProject& track = addTrack(lists);
    const Bytes metaData = fileBytes(track.fileInFolder("metaData.mdt"));
    // Taken after the track is saved. The forged files are written to the first base folder, so
    // they never show up in this listing.
    const std::vector<std::string> before = entries(other.path());
    // One track faces all the forgeries in turn, so damage done by one would still be there for
    // the checks after the next.
    for (const Forgery& forgery : forgeries) {
        SCOPED_TRACE(forgery.what);
        // A fresh copy each time, so that only one field is false and the refusal can be put down
        // to it.
        DecodedPicture forged = good;
        setInt32(forged.pixels, forgery.at, forgery.value);
        const fs::path path = writeForgery(base.path() / "forged.png", forged);
        EXPECT_FALSE(track.loadStream(path, false));
        EXPECT_EQ(entries(other.path()), before);
        EXPECT_EQ(lists.projects.size(), 1u);
        // The packed track has two buildings and this one none, so a body that was read but not
        // rolled back shows here.
        EXPECT_EQ(track.buildingCount(), 0);
        EXPECT_TRUE(track.route[2].active);
        EXPECT_EQ(track.picture.pixels, pattern(64, 64, 3));
        EXPECT_EQ(fileBytes(track.fileInFolder("metaData.mdt")), metaData);
    }
    // The picture they were forged from unpacks.
    ASSERT_TRUE(track.loadStream(writeForgery(base.path() / "forged.png", good), false));
    // The control: the same writer and the same target accept the unaltered rows, so the refusals
    // come from the changed fields. The track is joined by its two vehicles.
    EXPECT_EQ(lists.projects.size(), 3u);
    EXPECT_EQ(track.buildingCount(), 2);
}

// The same idea for a single vehicle, loaded over an existing one that must keep its drawing and
// mesh.
TEST_F(HostilePackedPictureTest, AForgedVehiclePictureChangesNothing) {
    const fs::path packedPath = base.path() / "vehicle.png";
    ProjectLists lists;
    G3DModelProject& source = addVehicle(lists, "2000-01-01_00001_vehicle", 32, 16);
    ASSERT_TRUE(source.writeStream(packedPath, G3DModelProject::StreamForm::projectPicture));
    const DecodedPicture good = packedRows(packedPath);
    const std::size_t total = static_cast<std::size_t>(int32At(good.pixels, 7));
    // In this stream the picture record is the last 12 bytes, so it is found by counting back from
    // the length in the header.
    const std::size_t record = total - kRecordBytes;
    ASSERT_EQ(int32At(good.pixels, record), 32);
    // Here the vehicle body follows the header directly, so byte 11 is its first int, the vertex
    // capacity.
    const Forgery forgeries[] = {
        {"a negative vertex capacity", kHeaderBytes, -1},
        {"a picture on the rows of the stream", record + 8, 0},
        {"a picture below the last row", record + 8, good.height},
        {"a picture wider than the packed rows", record, 64},
        {"a negative picture height", record + 4, -16},
        {"a stream longer than the picture", 7, 2147483647},
    };
    // Its 16 x 16 drawing differs from the source's 32 x 16 in size and content, so even a partly
    // applied load can be seen.
    G3DModelProject& target = addVehicle(lists, "2000-01-01_00002_vehicle", 16, 16);
    const Bytes drawing = target.picture.pixels;
    for (const Forgery& forgery : forgeries) {
        SCOPED_TRACE(forgery.what);
        DecodedPicture forged = good;
        setInt32(forged.pixels, forgery.at, forgery.value);
        const fs::path path = writeForgery(base.path() / "forged.png", forged);
        EXPECT_FALSE(target.loadFromFile(path, G3DModelProject::FileMode::pictureFile));
        EXPECT_EQ(target.picture.pixels, drawing);
        EXPECT_EQ(target.picture.width, 16);
        EXPECT_EQ(target.vertexCount, 3);
    }
    ASSERT_TRUE(target.loadFromFile(writeForgery(base.path() / "forged.png", good),
                                    G3DModelProject::FileMode::pictureFile));
    // The width turning from 16 to 32 shows that the target does take an unaltered picture.
    EXPECT_EQ(target.picture.width, 32);
}
