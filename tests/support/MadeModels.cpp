/*
 * Fills models, tracks and project lists that the caller owns with geometry worked out from a few
 * numbers. The one-triangle vehicle places its building through the lattice with a count of one,
 * so both share one layout. Buildings name their vehicle by identity, and their model pointer is
 * null unless a caller passes one.
 */
#include "support/MadeModels.h"

#include "projects/ProjectFolderName.h"
#include "projects/ProjectLists.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

int addLatticeMesh(G3DModelProject& model, int triangles) {
    constexpr int kRows = 129;
    // Each step between columns holds 128 cells of two triangles, 256 in all, and the steps are
    // rounded up: 1000 triangles give (1000 + 255) / 256 = 4 steps, so 5 columns. One triangle
    // still gives 2 columns, which keeps columns - 1 from being zero below.
    const int columns = (triangles + 2 * (kRows - 1) - 1) / (2 * (kRows - 1)) + 1;
    if (triangles <= 0) {
        return 0;
    }
    const int first = model.vertexCount;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const float u = static_cast<float>(column) / static_cast<float>(columns - 1);
            const float v = static_cast<float>(row) / static_cast<float>(kRows - 1);
            const float bulge = 0.1f * std::sin(std::numbers::pi_v<float> * u) *
                                std::sin(std::numbers::pi_v<float> * v);
            model.addVertex({u * 0.8f - 0.4f, v * 0.6f - 0.3f, 0.05f + bulge});
        }
    }
    int added = 0;
    for (int row = 0; row + 1 < kRows && added < triangles; ++row) {
        for (int column = 0; column + 1 < columns && added < triangles; ++column) {
            const int a = first + row * columns + column;
            // Only triangles the model accepts are counted, so the total can end below the request
            // once the cells run out.
            added += model.addTriangle(0, a, a + 1, a + columns) ? 1 : 0;
            if (added < triangles) {
                added += model.addTriangle(0, a + 1, a + columns + 1, a + columns) ? 1 : 0;
            }
        }
    }
    return added;
}

void addBuildingLattice(GMapProject& track, const ProjectIdentity& identity, int count, float scale,
                        G3DModelProject* linked) {
    // The smallest square that fits: 5 buildings give side 3, and building 4 lands in column 1,
    // row 1, at x = z = 0.5. A count of zero never reaches the divisions by side.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        auto building = std::make_unique<Building>();
        building->modelId = identity;
        building->model = linked;
        building->x = (static_cast<float>(i % side) + 0.5f) / static_cast<float>(side);
        building->z = (static_cast<float>(i / side) + 0.5f) / static_cast<float>(side);
        building->y = 0.02f;
        building->scale = scale;
        building->bearing = static_cast<float>(i * 37 % 360);
        track.buildings.push_back(std::move(building));
    }
}

void addOneTriangleVehicleBuilding(GMapProject& track, ProjectLists& lists,
                                   const std::string& folderName, int side,
                                   const std::uint8_t (&rgba)[4]) {
    auto vehicle = std::make_unique<G3DModelProject>();
    vehicle->setFolder(folderName, true);
    vehicle->setIdentity(identityFromFolderName(folderName));
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(side) * side * 4);
    for (std::size_t i = 0; i < picture.size(); i += 4) {
        std::copy(rgba, rgba + 4, picture.begin() + static_cast<std::ptrdiff_t>(i));
    }
    vehicle->picture.upload(side, side, 4, picture.data(), false, true, false, false);
    vehicle->pictureLoaded = true;
    vehicle->addVertex({0, 0, 0});
    vehicle->addVertex({0.3f, 0, 0});
    vehicle->addVertex({0, 0.3f, 0.1f});
    vehicle->addTriangle(0, 0, 1, 2);
    addBuildingLattice(track, vehicle->identity(), 1, 1.0f);
    // Moved in last, because the pointer is empty afterwards and the building above still needed
    // the identity.
    lists.projects.push_back(std::move(vehicle));
}
