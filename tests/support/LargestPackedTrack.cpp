/*
 * Fills a project list with one track and the vehicles it uses, sized to strain packing: one model
 * with every vertex it has room for, and as many buildings as the track allows. The constructor
 * adds the track first, then the vehicles, then buildings and players that refer to vehicles by
 * identity, and relinks at the end. The list owns every project; the track reference and the
 * vehicle pointers last only as long as their entries in it. Folders are created under the current
 * base folder, so that must be set beforehand.
 */
#include "support/LargestPackedTrack.h"

#include "platform/BaseFolder.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const char* kTrackFolder = "2021-06-07_00001";

struct DrawingSize {
    int width, height;
};
// The vehicles' drawings: sides are powers of two, and none is wider than the track's.
constexpr std::array<DrawingSize, LargestPackedTrack::kVehicleCount> kDrawings{
    {{1024, 64}, {512, 32}, {256, 16}, {128, 16}}};

// Every vertex the model has room for, in a grid of triangles as long as the room lasts.
void fillModel(G3DModelProject& vehicle) {
    // Rounded down, so side x side never exceeds the vertex limit and each triangle corner below
    // is an existing vertex. With room for 10 vertices the side would be 3, and the tenth would
    // start a fourth row that no triangle uses.
    const int side =
        static_cast<int>(std::sqrt(static_cast<double>(G3DModelProject::kMaxVertices)));
    for (int i = 0; i < G3DModelProject::kMaxVertices; ++i) {
        const int column = i % side;
        const int row = i / side;
        vehicle.addVertex({static_cast<float>(column) / side - 0.5f,
                           static_cast<float>(row) / side - 0.5f, 0.001f * (i % 97)});
    }
    int triangles = 0;
    for (int row = 0; row + 1 < side && triangles < G3DModelProject::kMaxTriangles; ++row) {
        for (int column = 0; column + 1 < side && triangles < G3DModelProject::kMaxTriangles;
             ++column, ++triangles) {
            // One triangle per grid cell: this vertex, its right neighbour and the one in the next
            // row. The last row and column start no cell, hence the + 1 in both loop conditions.
            const int corner = row * side + column;
            vehicle.addTriangle(0, corner, corner + 1, corner + side);
        }
    }
}

// The seed must not be 0, or the first two vertices coincide and the model size is 0. The
// constructor passes 1 and up, giving sizes of 0.03, 0.06, 0.09.
void smallModel(G3DModelProject& vehicle, int seed) {
    vehicle.addVertex({0, 0, 0});
    vehicle.addVertex({0.1f * static_cast<float>(seed), 0, 0});
    vehicle.addVertex({0, 0.2f, 0.1f});
    vehicle.addTriangle(0, 0, 1, 2);
    vehicle.modelSize = 0.03f * static_cast<float>(seed);
}

GMapProject& addTrack(ProjectLists& lists) {
    fs::create_directories(baseFolder() / "Projects" / kTrackFolder);
    auto track = std::make_unique<GMapProject>(&lists);
    track->setFolder(kTrackFolder, true);
    const std::vector<std::uint8_t> drawing =
        scannedDrawing(LargestPackedTrack::kPictureSide, LargestPackedTrack::kPictureSide, 1);
    track->picture.upload(LargestPackedTrack::kPictureSide, LargestPackedTrack::kPictureSide, 4,
                          drawing.data(), false, true, false, false);
    track->pictureLoaded = true;
    // Called before the heights, road, route and record are filled in, so that those values stand
    // whatever the defaults are.
    track->setDefaults();
    track->heightsSingle.raise(0.3f, 0.6f, 0.2f, 0.15f, false);
    track->roadMask.raise(0.5f, 0.5f, 0.3f, 0.02f, true);
    for (std::size_t i = 0; i < track->route.size(); ++i) {
        track->route[i] = {0.08f * static_cast<float>(i), 0.5f, 0.05f, true};
    }
    track->onePlayer = false;
    track->hasRecord = true;
    track->recordLapTime = 41.25f;
    lists.projects.push_back(std::move(track));
    // The local pointer is empty after the move, so the track is reached through the list. The
    // cast holds because the last entry is the one just added.
    return static_cast<GMapProject&>(*lists.projects.back());
}

} // namespace

// Returns opaque RGBA pixels, top row first, that depend only on the size and seed: wavy pen rings
// on paper with fine noise. The seed shifts the waves but not the noise.
std::vector<std::uint8_t> scannedDrawing(int width, int height, int seed) {
    constexpr std::array<std::array<std::uint8_t, 3>, 4> kPens{
        {{40, 40, 40}, {200, 40, 30}, {30, 110, 200}, {40, 150, 60}}};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    // Scaling both axes by the longer side keeps the rings unstretched. A 1024 x 64 drawing
    // therefore shows just a strip of them, with v from -0.5 to about -0.44.
    const float scale = 1.0f / static_cast<float>(std::max(width, height));
    std::size_t at = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, at += 4) {
            // Strokes: the pen whose band of a few wavy rings this pixel lies in, if any.
            const float u = static_cast<float>(x) * scale - 0.5f;
            const float v = static_cast<float>(y) * scale - 0.5f;
            const float ring = std::sqrt(u * u + v * v) * 9.0f +
                               0.3f * std::sin(11.0f * u + seed) * std::cos(7.0f * v);
            // The fraction within the ring. Near the centre the wave can take ring down to -0.3,
            // but the fraction is then at least 0.7, so no negative ring reaches the pen lookup.
            const float band = ring - std::floor(ring);
            // Scanner grain: a level or two of noise in each channel, different in every pixel.
            std::uint32_t hash = static_cast<std::uint32_t>(x) * 73856093u ^
                                 static_cast<std::uint32_t>(y) * 19349663u;
            hash ^= hash >> 13;
            hash *= 0x5bd1e995u;
            hash ^= hash >> 15;
            const auto grain = [&](int channel) {
                // Each channel takes its own two bits of the hash, so it gains 0 to 3. The
                // brightest paper value becomes 238 + 3 = 241, which still fits a byte.
                return static_cast<int>((hash >> (2 * channel)) & 3u);
            };
            std::array<int, 3> colour{238, 238, 232}; // the paper
            if (band < 0.12f) {
                // The whole part of ring picks the pen, cycling through the four: 5.05 is in band
                // 0.05 of ring 5, and 5 % 4 = 1 is the second pen.
                const auto& pen = kPens[static_cast<std::size_t>(ring) % kPens.size()];
                colour = {pen[0], pen[1], pen[2]};
            }
            for (int channel = 0; channel < 3; ++channel) {
                pixels[at + channel] = static_cast<std::uint8_t>(colour[channel] + grain(channel));
            }
            pixels[at + 3] = 255;
        }
    }
    return pixels;
}

LargestPackedTrack::LargestPackedTrack(ProjectLists& lists) : track(addTrack(lists)) {
    for (int i = 0; i < kVehicleCount; ++i) {
        const std::string folder = "2021-06-07_0000" + std::to_string(i + 2) + "_vehicle";
        fs::create_directories(baseFolder() / "Projects" / folder);
        auto vehicle = std::make_unique<G3DModelProject>();
        vehicle->openExisting(folder, true);
        // The identity carries the same date and number as the folder name, 2 for the first
        // vehicle, since the track's folder has number 1.
        vehicle->setIdentity({2021, 6, 7, i + 2});
        const DrawingSize size = kDrawings[static_cast<std::size_t>(i)];
        const std::vector<std::uint8_t> drawing = scannedDrawing(size.width, size.height, i + 2);
        vehicle->picture.upload(size.width, size.height, 4, drawing.data(), false, true, false,
                                false);
        vehicle->pictureLoaded = true;
        if (i == 0) {
            fillModel(*vehicle);
        } else {
            smallModel(*vehicle, i);
        }
        // Taken before the move below, which leaves the local pointer empty.
        vehicles.push_back(vehicle.get());
        lists.projects.push_back(std::move(vehicle));
    }
    // Every building the track has room for, standing as the small vehicles in turn: the
    // fullest model as a building even a few times would pass the track's drawing budget, and
    // the import refuses such a track. The first player drives the fullest model, the second
    // the last vehicle.
    for (int i = 0; i < track.maxBuildings; ++i) {
        auto building = std::make_unique<Building>();
        // Skips index 0, the full model: with four vehicles the buildings use 1, 2, 3, 1 and so
        // on.
        const int model = 1 + i % (kVehicleCount - 1);
        building->modelId = vehicles[static_cast<std::size_t>(model)]->identity();
        // Buildings fill rows of 100, spaced 0.01 apart. Number 205 stands at x 0.05, z 0.02, with
        // y 0.01 x (205 % 7) = 0.02.
        building->x = static_cast<float>(i % 100) / 100.0f;
        building->z = static_cast<float>(i / 100) / 100.0f;
        building->y = 0.01f * static_cast<float>(i % 7);
        building->bearing = static_cast<float>(i % 360);
        building->scale = 0.05f;
        track.buildings.push_back(std::move(building));
    }
    const int driven[2] = {0, kVehicleCount - 1};
    for (int player = 0; player < 2; ++player) {
        VehicleState& state = track.vehicleStates[static_cast<std::size_t>(player)];
        state.vehicleId = vehicles[static_cast<std::size_t>(driven[player])]->identity();
        state.vehicleChosen = true;
        state.topSpeed = 0.3f + 0.1f * static_cast<float>(player);
    }
    // Comes last, when the buildings have their model identities and the vehicles are in the list.
    track.relinkBuildings();
}
