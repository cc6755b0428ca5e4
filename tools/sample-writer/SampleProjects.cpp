/*
 * Holds the built-in tables of sample vehicles, tracks and textures and turns their entries into
 * project folders. Vehicles go in two steps, makeVehicle in memory and writeVehicle to disk, and
 * writeTrack takes finished models to set them down as buildings. Folder names tie the tables
 * together: they name the folders, give vehicles and tracks their identities and serve as keys for
 * a track's buildings. The functions that can fail say so by their return value and put the reason
 * in error.
 */
#include "SampleProjects.h"

#include "OutlineMesh.h"
#include "SvgRaster.h"

#include "gfx/TexturePixels.h"
#include "platform/AtomicFile.h"
#include "platform/BaseFolder.h"
#include "platform/Folders.h"
#include "projects/ProjectFolderName.h"
#include "projects/ProjectStream.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <algorithm>

namespace {

constexpr int kTrackSide = 1024; // track pictures are square
constexpr int kTextureSide = 512;
constexpr float kRouteRadius = 0.07f;
constexpr int kRoadReach = 8; // pixels around a mask vertex that count as its place

} // namespace

// Built on the first call and kept to the end of the program, so references into it stay valid.
// trackSamples names these folders for its buildings and second vehicles, so renaming one means
// changing both tables.
const std::vector<VehicleSample>& vehicleSamples() {
    static const std::vector<VehicleSample> samples = {
        // The two printed bug templates.
        {"2016-04-25_00001_vehicle", "bee.svg", 1024, 1024, 0.14f, 0.12f},
        {"2016-05-23_00005_vehicle", "grasshopper.svg", 1024, 1024, 0.08f, 0.12f},
        // Every new track races with this car.
        {"2014-08-26_00004_vehicle", "car.svg", 1024, 512, 0.16f, 0.25f},
        {"2015-06-13_00002_vehicle", "tractor.svg", 1024, 512, 0.16f, 0.22f},
        {"2015-10-03_00003_vehicle", "rocket.svg", 1024, 512, 0.1f, 0.2f},
        {"2016-02-20_00001_vehicle", "bus.svg", 1024, 512, 0.18f, 0.15f},
    };
    return samples;
}

// A building's vehicle must be among the models handed to writeTrack, or that track is not
// written. The river track repeats, and its route runs from x 0.0255 to 0.9751 with nearly the
// same z at both ends, so it joins up across the tile's edge; the meadow route comes round on
// itself.
const std::vector<TrackSample>& trackSamples() {
    static const std::vector<TrackSample> samples = {
        {"2016-03-12_00001",
         "meadow-track.svg",
         false,
         {{0.199f, 0.7405f},
          {0.1413f, 0.5291f},
          {0.2313f, 0.2998f},
          {0.4548f, 0.1899f},
          {0.6878f, 0.2261f},
          {0.8327f, 0.3801f},
          {0.7707f, 0.5452f},
          {0.5941f, 0.6243f},
          {0.6571f, 0.7674f},
          {0.5892f, 0.8732f},
          {0.2825f, 0.8044f}},
         {{0.15f, 0.15f, 0.16f, -0.12f},
          {0.15f, 0.15f, 0.1f, -0.08f},
          {0.9f, 0.6f, 0.12f, -0.1f},
          {0.45f, 0.2f, 0.12f, -0.05f},
          {0.46f, 0.46f, 0.14f, 0.06f},
          {0.85f, 0.9f, 0.15f, -0.12f}},
         {{"2015-06-13_00002_vehicle", 0.85f, 0.16f, 0.02f, 20.0f},
          {"2016-02-20_00001_vehicle", 0.38f, 0.72f, 0.02f, 90.0f},
          {"2016-04-25_00001_vehicle", 0.74f, 0.93f, 0.015f, 200.0f},
          {"2016-05-23_00005_vehicle", 0.3f, 0.95f, 0.015f, 330.0f}},
         "2015-06-13_00002_vehicle"},
        {"2016-03-12_00002",
         "river-track.svg",
         true,
         {{0.0255f, 0.5396f},
          {0.1261f, 0.4547f},
          {0.2273f, 0.4357f},
          {0.328f, 0.4912f},
          {0.4191f, 0.5809f},
          {0.5078f, 0.6641f},
          {0.6083f, 0.6495f},
          {0.7064f, 0.5855f},
          {0.7948f, 0.4708f},
          {0.884f, 0.456f},
          {0.9751f, 0.5403f}},
         {{0.8f, 0.15f, 0.15f, -0.15f},
          {0.12f, 0.85f, 0.14f, -0.12f},
          {0.55f, 0.62f, 0.1f, -0.05f},
          {0.3f, 0.0f, 0.07f, 0.04f},
          {0.26f, 0.18f, 0.07f, 0.04f},
          {0.32f, 0.39f, 0.07f, 0.04f},
          {0.28f, 0.59f, 0.07f, 0.04f},
          {0.33f, 0.78f, 0.07f, 0.04f}},
         {{"2015-10-03_00003_vehicle", 0.7f, 0.25f, 0.025f, 45.0f},
          {"2015-06-13_00002_vehicle", 0.6f, 0.8f, 0.02f, 160.0f},
          {"2016-04-25_00001_vehicle", 0.1f, 0.35f, 0.015f, 270.0f}},
         "2015-10-03_00003_vehicle"},
    };
    return samples;
}

// The name becomes the folder under Projects, and the kind tells writeTexture what to paint.
const std::vector<TextureSample>& textureSamples() {
    static const std::vector<TextureSample> samples = {
        {"grass_texture", TextureKind::Grass},     {"sand_texture", TextureKind::Sand},
        {"water_texture", TextureKind::Water},     {"stones_texture", TextureKind::Stones},
        {"flowers_texture", TextureKind::Flowers}, {"tarmac_texture", TextureKind::Tarmac},
    };
    return samples;
}

// Returns null with error set when the drawing cannot be rendered or yields no shape. Saving is
// left to writeVehicle.
std::unique_ptr<G3DModelProject>
makeVehicle(const VehicleSample& sample, const std::filesystem::path& sources, std::string& error) {
    RasterResult drawing =
        renderSvg((sources / sample.drawing).string(), sample.width, sample.height);
    if (drawing.pixels.empty()) {
        error = drawing.error;
        return nullptr;
    }
    // The mesh has to be built before adoptPixels below, which is given the pixels by move.
    const OutlineMesh mesh =
        buildOutlineMesh(drawing.pixels, sample.width, sample.height, sample.halfDepth);
    if (!mesh.error.empty()) {
        error = std::string(sample.drawing) + ": " + mesh.error;
        return nullptr;
    }
    auto vehicle = std::make_unique<G3DModelProject>();
    vehicle->setFolder(sample.folder, true);
    // writeTrack derives its second vehicle's identity from the folder name with the same
    // function, which is how the two match.
    vehicle->setIdentity(identityFromFolderName(sample.folder));
    adoptPixels(vehicle->picture, sample.width, sample.height, std::move(drawing.pixels));
    vehicle->pictureLoaded = true;
    makeThumbnailPixels(vehicle->picture, vehicle->thumbnail, sample.width, sample.height);
    // Vertices go in first and in mesh order, so the triangles' indices fit as they are.
    for (const Vec3& v : mesh.vertices) {
        vehicle->addVertex(v);
    }
    for (const auto& t : mesh.triangles) {
        vehicle->addTriangle(0, t[0], t[1], t[2]);
    }
    vehicle->modelSize = sample.modelSize;
    // The corners frame the whole drawing: a template's printed page is all of it.
    const float a = static_cast<float>(sample.height) / (2.0f * sample.width);
    // Four x, y pairs in the mesh's own space: bottom left, bottom right, top left, top right. A
    // 1024 x 512 drawing has a = 0.25, a square one 0.5.
    vehicle->templateCorners = {-0.5f, -a, 0.5f, -a, -0.5f, a, 0.5f, a};
    return vehicle;
}

// The folder must exist before the files go in. The chain stops at the first failure and leaves
// what was already written.
bool writeVehicle(G3DModelProject& vehicle, std::string& error) {
    if (!ensureFolder(vehicle.currentFolder()) || !vehicle.saveThumbnail() ||
        !vehicle.savePicture() || !vehicle.saveMetaData()) {
        error = "cannot write " + vehicle.currentFolder().string();
        return false;
    }
    return true;
}

namespace {

// Road where the road drawing covers a pixel near the vertex, off road elsewhere.
void paintRoadMask(GMapProject& track, const std::vector<std::uint8_t>& road) {
    GHeightGrid& mask = track.roadMask;
    const int spacing = kTrackSide / GHeightGrid::kCells;
    // Reads the alpha of the road picture. On a repeating tile a pixel past the edge wraps round;
    // on any other track it is off the road.
    const auto covered = [&](int px, int py) {
        if (track.repeatingTile) {
            // In C++ % keeps the sign of its left side: -3 stays -3, the addition makes it 1021,
            // and the second % matters for positive input, bringing 1027 back to 3.
            px = (px % kTrackSide + kTrackSide) % kTrackSide;
            py = (py % kTrackSide + kTrackSide) % kTrackSide;
        } else if (px < 0 || py < 0 || px >= kTrackSide || py >= kTrackSide) {
            return false;
        }
        return road[(static_cast<std::size_t>(py) * kTrackSide + px) * 4 + 3] > 128;
    };
    for (int i = 0; i <= GHeightGrid::kCells; ++i) {
        for (int j = 0; j <= GHeightGrid::kCells; ++j) {
            bool onRoad = false;
            // Up to 81 samples, every second pixel from -8 to 8 both ways, ending at the first
            // hit.
            for (int dy = -kRoadReach; dy <= kRoadReach && !onRoad; dy += 2) {
                for (int dx = -kRoadReach; dx <= kRoadReach && !onRoad; dx += 2) {
                    onRoad = covered(j * spacing + dx, i * spacing + dy);
                }
            }
            mask.setVertexHeight(j, i, onRoad ? GMapProject::kMaskMax : GMapProject::kMaskMin);
        }
    }
    mask.computeTexCoords();
}

} // namespace

// The folder and files are written last, so a drawing that fails or an unknown building returns
// before any of the saves.
bool writeTrack(const TrackSample& sample, const std::filesystem::path& sources,
                const std::map<std::string, G3DModelProject*>& vehicles, std::string& error) {
    const std::string drawingPath = (sources / sample.drawing).string();
    RasterResult drawing = renderSvg(drawingPath, kTrackSide, kTrackSide);
    // Rendered at the same size as the picture, so road and picture pixels share coordinates.
    const RasterResult road = renderSvg(drawingPath, kTrackSide, kTrackSide, "#road");
    if (drawing.pixels.empty() || road.pixels.empty()) {
        error = drawing.error.empty() ? road.error : drawing.error;
        return false;
    }
    GMapProject track;
    track.setFolder(sample.folder, true);
    track.setIdentity(identityFromFolderName(sample.folder));
    adoptPixels(track.picture, kTrackSide, kTrackSide, std::move(drawing.pixels));
    track.pictureLoaded = true;
    track.repeatingTile = sample.repeating;
    track.setDefaults();
    makeThumbnailPixels(track.picture, track.thumbnail, kTrackSide, kTrackSide);

    // Hills are raised before the buildings are placed, because each building reads the ground's
    // height at its spot.
    GHeightGrid& ground = track.activeHeights();
    for (const HillSample& hill : sample.hills) {
        ground.raise(hill.x, hill.z, hill.radius, hill.strength, false);
    }
    paintRoadMask(track, road.pixels);
    // Stops at the shorter of the two lists; route slots beyond the sample are left as they were.
    for (std::size_t i = 0; i < sample.route.size() && i < track.route.size(); ++i) {
        track.route[i].x = sample.route[i].x;
        track.route[i].z = sample.route[i].z;
        track.route[i].radius = kRouteRadius;
        track.route[i].active = true;
    }
    for (const PlacedModel& placed : sample.buildings) {
        const auto found = vehicles.find(placed.vehicle);
        if (found == vehicles.end()) {
            error = std::string(sample.folder) + ": no sample vehicle " + placed.vehicle;
            return false;
        }
        const G3DModelProject& model = *found->second;
        Vec3 min;
        Vec3 max;
        model.boundingBox(min, max);
        // Set down as the placing tool does: the bottom middle of the model on the ground.
        const float scale = placed.personSize / model.modelSize;
        auto building = std::make_unique<Building>();
        building->modelId = model.identity();
        // The model's middle need not be at its origin, so the scaled middle is taken off: a model
        // from -0.5 to 0.3 at scale 0.1 has it at -0.01, and the building moves by 0.01 to bring
        // it onto placed.x.
        building->x = placed.x - (min.x + max.x) * 0.5f * scale;
        building->z = placed.z - (min.z + max.z) * 0.5f * scale;
        // With min.y at -0.25 and scale 0.1 the origin sits 0.025 above the ground, so the
        // underside touches it unless the track's height limits step in.
        building->y = std::clamp(ground.heightAt(placed.x, placed.z) - min.y * scale,
                                 track.buildingMinHeight, track.buildingMaxHeight);
        building->bearing = placed.bearing;
        building->scale = scale;
        track.buildings.push_back(std::move(building));
    }
    track.vehicleStates[1].vehicleId = identityFromFolderName(sample.secondVehicle);
    if (!ensureFolder(track.currentFolder()) || !track.save() || !track.savePicture() ||
        !track.saveThumbnail()) {
        error = "cannot write " + track.currentFolder().string();
        return false;
    }
    return true;
}

// Needs no source drawing, unlike vehicles and tracks: the pixels are computed from the kind.
bool writeTexture(const TextureSample& sample, std::string& error) {
    const std::filesystem::path folder = baseFolder() / "Projects" / sample.folder;
    GLTexture picture;
    GLTexture thumbnail;
    adoptPixels(picture, kTextureSide, kTextureSide, paintTexture(sample.kind, kTextureSide));
    makeThumbnailPixels(picture, thumbnail, kTextureSide, kTextureSide);
    // A texture folder's metaData.mdt carries the picture's size only.
    ProjectStream stream;
    // The same header and record go through twice, first for counting and then for writing, so the
    // two runs must stay identical.
    stream.beginCounting();
    stream.writeHeader();
    picture.writeRecord(stream, false, false, false);
    stream.beginWriting();
    stream.writeHeader();
    picture.writeRecord(stream, false, false, false);
    // The folder comes first and the metadata last, so metaData.mdt is written only once both
    // pictures are.
    if (!ensureFolder(folder) || !savePixelCopy(picture, folder / "landscape.png") ||
        !savePixelCopy(thumbnail, folder / "thumbnail.png") ||
        !writeFileAtomically(folder / "metaData.mdt", stream.buffer())) {
        error = "cannot write " + folder.string();
        return false;
    }
    return true;
}
