/*
 * Makes projects whose contents follow from a version number, and tells from a saved file which
 * version it holds. makeTrackVersion and makeVehicleVersion fill a project, and the save functions
 * write its three files. The file version functions read the number a file claims, build that
 * version afresh and compare the two, so a file that mixes two versions gives -1. Makers and
 * checkers must therefore stay in step: a field that is filled but not compared goes unchecked.
 */
#include "support/VersionedProjects.h"

#include "gfx/PictureFiles.h"
#include "gfx/TexturePixels.h"
#include "projects/ProjectStream.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <cstring>

namespace {

// Small pictures, quick to encode and compare, and metaData.mdt files of a few hundred
// kilobytes whose length changes with the version.
constexpr int kTrackSide = 64;
constexpr int kDrawingWidth = 64;
constexpr int kDrawingHeight = 32;
constexpr int kBuildings = 4000;    // 176 KB of buildings, more with the version
constexpr int kFanVertices = 20000; // 320 KB of mesh, more with the version

// A picture whose every byte depends on the version; its first pixel spells the version.
std::vector<std::uint8_t> versionPicture(int width, int height, int version) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Byte 10 of version 3 is 70 + 0 + 87 = 157. Versions 256 apart share this pattern and
        // differ only in the number copied over the first pixel.
        pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 1021 + version * 29);
    }
    std::memcpy(pixels.data(), &version, sizeof version);
    return pixels;
}

int versionOfPicture(const std::vector<std::uint8_t>& pixels) {
    int version = -1;
    // Too few bytes to hold a number leave the version at -1.
    if (pixels.size() >= sizeof version) {
        std::memcpy(&version, pixels.data(), sizeof version);
    }
    return version;
}

// The version of a PNG file written from `expected(version)`, or -1.
template <typename Expected>
int pictureVersion(const std::filesystem::path& path, Expected expected) {
    const DecodeResult decoded = decodePng(path.string(), false, false);
    if (!decoded.picture) {
        return -1;
    }
    const int version = versionOfPicture(decoded.picture->pixels);
    // The first pixel only claims a version; the whole picture has to match it. The sign is tested
    // first, so no picture is built for a negative number.
    return version >= 0 && decoded.picture->pixels == expected(version) ? version : -1;
}

// Repeats the steps from the version's picture to its thumbnail, so that pictureVersion can use
// this function to get the expected pixels of a saved thumbnail.
std::vector<std::uint8_t> trackThumbnail(int version) {
    GLTexture picture;
    GLTexture thumbnail;
    adoptPixels(picture, kTrackSide, kTrackSide, versionPicture(kTrackSide, kTrackSide, version));
    makeThumbnailPixels(picture, thumbnail, kTrackSide, kTrackSide);
    // The thumbnail carries the version in its first pixel, like the picture.
    std::memcpy(thumbnail.pixels.data(), &version, sizeof version);
    return thumbnail.pixels;
}

std::vector<std::uint8_t> vehicleThumbnail(int version) {
    GLTexture picture;
    GLTexture thumbnail;
    adoptPixels(picture, kDrawingWidth, kDrawingHeight,
                versionPicture(kDrawingWidth, kDrawingHeight, version));
    makeThumbnailPixels(picture, thumbnail, kDrawingWidth, kDrawingHeight);
    // Scaling may have altered the first pixel, so the number is written again; versionOfPicture
    // depends on it.
    std::memcpy(thumbnail.pixels.data(), &version, sizeof version);
    return thumbnail.pixels;
}

bool sameTrackFields(const GMapProject& a, const GMapProject& b) {
    // Floats are compared exactly, so even a small change in a stored value makes the tracks
    // differ. The building counts are compared here because the loop over the buildings below
    // indexes both lists.
    if (a.repeatingTile != b.repeatingTile || a.hasRecord != b.hasRecord ||
        a.recordLapTime != b.recordLapTime || a.onePlayer != b.onePlayer ||
        a.heightsRepeating.positions != b.heightsRepeating.positions ||
        a.heightsSingle.positions != b.heightsSingle.positions ||
        a.roadMask.positions != b.roadMask.positions || a.buildingCount() != b.buildingCount() ||
        a.picture.width != b.picture.width || a.picture.height != b.picture.height) {
        return false;
    }
    for (std::size_t i = 0; i < a.route.size(); ++i) {
        if (a.route[i].x != b.route[i].x || a.route[i].active != b.route[i].active) {
            return false;
        }
    }
    for (std::size_t i = 0; i < a.buildings.size(); ++i) {
        if (a.buildings[i]->x != b.buildings[i]->x ||
            a.buildings[i]->modelId != b.buildings[i]->modelId) {
            return false;
        }
    }
    return true;
}

bool sameVehicleFields(const G3DModelProject& a, const G3DModelProject& b) {
    // The counts come first: the ranges compared below are as long as those of `a` and must exist
    // in `b` too. Only triangle group 0 is looked at, the one makeVehicleVersion fills.
    if (a.vertexCount != b.vertexCount || a.distance != b.distance || a.modelSize != b.modelSize ||
        a.picture.width != b.picture.width || a.picture.height != b.picture.height ||
        a.triangleGroups[0]->triangleCount != b.triangleGroups[0]->triangleCount) {
        return false;
    }
    const auto count = static_cast<std::size_t>(a.vertexCount);
    // Three indices for each triangle; only the part of the arrays that is in use is compared.
    const std::size_t indices = static_cast<std::size_t>(a.triangleGroups[0]->triangleCount) * 3;
    return std::equal(a.vertices.begin(), a.vertices.begin() + static_cast<std::ptrdiff_t>(count),
                      b.vertices.begin(),
                      [](const Vec3& p, const Vec3& q) {
                          return p.x == q.x && p.y == q.y && p.z == q.z;
                      }) &&
           std::equal(a.triangleGroups[0]->indices.begin(),
                      a.triangleGroups[0]->indices.begin() + static_cast<std::ptrdiff_t>(indices),
                      b.triangleGroups[0]->indices.begin());
}

} // namespace

void makeTrackVersion(GMapProject& track, int version) {
    adoptPixels(track.picture, kTrackSide, kTrackSide,
                versionPicture(kTrackSide, kTrackSide, version));
    // Comes before the fields below, so that the version's values are the ones that last.
    track.setDefaults();
    track.thumbnail.pixels = trackThumbnail(version);
    track.thumbnail.width = GLTexture::kThumbnailSide;
    track.thumbnail.height = GLTexture::kThumbnailSide;
    track.repeatingTile = version % 2 == 1;
    track.hasRecord = true;
    track.recordLapTime = static_cast<float>(version); // exact for every version a test makes
    for (int i = 0; i <= GHeightGrid::kCells; ++i) {
        // One raised vertex in each column, on a diagonal that shifts with the version and wraps
        // at kCells. Version 250 raises them by 0.001 * 50 = 0.05, and lowers the diagonal of the
        // repeating grid by 0.0005 * 250 = 0.125.
        track.heightsSingle.setVertexHeight(i, (version + i) % GHeightGrid::kCells,
                                            0.001f * static_cast<float>(version % 200));
        track.heightsRepeating.setVertexHeight(i, i, -0.0005f * static_cast<float>(version % 300));
    }
    for (std::size_t i = 0; i < track.route.size(); ++i) {
        // For version 5, point 2 gets (185 + 2) / 1000 = 0.187 and is active, as 7 % 3 is 1; point
        // 1 is inactive, as 6 % 3 is 0.
        track.route[i].x = static_cast<float>((version * 37 + static_cast<int>(i)) % 1000) / 1000;
        track.route[i].active = (version + static_cast<int>(i)) % 3 != 0;
    }
    track.buildings.clear();
    // Version 5 has 4005 buildings. Versions 1000 apart have equally many, but their model ids
    // still differ.
    for (int i = 0; i < kBuildings + version % 1000; ++i) {
        auto building = std::make_unique<Building>();
        building->modelId = {2000 + version, 1, 1, i};
        building->x = 0.1f * static_cast<float>(i);
        track.buildings.push_back(std::move(building));
    }
}

void makeVehicleVersion(G3DModelProject& vehicle, int version) {
    adoptPixels(vehicle.picture, kDrawingWidth, kDrawingHeight,
                versionPicture(kDrawingWidth, kDrawingHeight, version));
    vehicle.thumbnail.pixels = vehicleThumbnail(version);
    vehicle.thumbnail.width = GLTexture::kThumbnailSide;
    vehicle.thumbnail.height = GLTexture::kThumbnailSide;
    // The mesh is cleared first, because the triangles below name their vertices by number,
    // counted from 0.
    vehicle.resetModel();
    // The mesh grows and shrinks with the version, so the file's length changes too.
    const int fan = kFanVertices + version % 1000;
    // The hub of the fan, vertex 0; the rim takes the numbers 1 to `fan`.
    vehicle.addVertex({0, 0, 0});
    for (int i = 0; i < fan; ++i) {
        vehicle.addVertex(
            {0.001f * static_cast<float>(i), 0.0001f * static_cast<float>(version), 0.01f});
    }
    // Each triangle joins the hub to two neighbours on the rim, which makes one triangle fewer
    // than rim vertices: version 5 has 20005 on the rim and 20004 triangles.
    for (int i = 1; i < fan; ++i) {
        vehicle.addTriangle(0, 0, i, i + 1);
    }
    // vehicleFileVersion reads the version back from this field, as trackFileVersion does from the
    // lap time.
    vehicle.distance = static_cast<float>(version);
    vehicle.modelSize = 0.02f + 0.0001f * static_cast<float>(version % 1000);
}

bool saveTrackFiles(GMapProject& track) {
    // Each result is kept before they are combined, so a failed save does not keep the later files
    // from being written, as a chain of && calls would.
    const bool picture = track.savePicture();
    const bool thumbnail = track.saveThumbnail();
    const bool metaData = track.save();
    return picture && thumbnail && metaData;
}

bool saveVehicleFiles(G3DModelProject& vehicle) {
    // All three are tried here too, with the thumbnail before the picture and the metadata last.
    const bool thumbnail = vehicle.saveThumbnail();
    const bool picture = vehicle.savePicture();
    const bool metaData = vehicle.saveMetaData();
    return thumbnail && picture && metaData;
}

int trackFileVersion(const std::filesystem::path& folder, const char* file) {
    const std::string name = file;
    if (name == "landscape.png") {
        return pictureVersion(folder / file, [](int version) {
            return versionPicture(kTrackSide, kTrackSide, version);
        });
    }
    if (name == "landscapeThumbnail.png") {
        return pictureVersion(folder / file, trackThumbnail);
    }
    // Any other name is read as a metadata file; one that cannot be read or parsed gives -1.
    ProjectStream stream;
    GMapProject loaded;
    if (!stream.readFile(folder / file) || !loaded.readMetaData(stream)) {
        return -1;
    }
    const int version = static_cast<int>(loaded.recordLapTime);
    // The lap time alone proves little, so a complete track of that version is built and compared.
    GMapProject expected;
    makeTrackVersion(expected, version);
    return sameTrackFields(loaded, expected) ? version : -1;
}

int vehicleFileVersion(const std::filesystem::path& folder, const char* file) {
    const std::string name = file;
    if (name == "landscape.png") {
        return pictureVersion(folder / file, [](int version) {
            return versionPicture(kDrawingWidth, kDrawingHeight, version);
        });
    }
    // The vehicle's thumbnail has another file name than the track's, while the pictures share
    // theirs.
    if (name == "thumbnail.png") {
        return pictureVersion(folder / file, vehicleThumbnail);
    }
    ProjectStream stream;
    G3DModelProject loaded;
    if (!stream.readFile(folder / file) || !loaded.readMetaData(stream)) {
        return -1;
    }
    // The distance gives the claimed version, and the rebuilt mesh, size and picture sides have to
    // agree with it.
    const int version = static_cast<int>(loaded.distance);
    G3DModelProject expected;
    makeVehicleVersion(expected, version);
    return sameVehicleFields(loaded, expected) ? version : -1;
}
