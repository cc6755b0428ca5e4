// How long the 3D views take to draw with the software renderer:
//   - the home screen's tile grid without its 2D chrome: every project of a base folder of 12 or
//     50 (single and repeating tracks with hills, routes and buildings; vehicles of a few hundred
//     triangles), each drawn live into its tile as the home screen does (GProject::drawPreview);
//   - one editor view of a repeating track with every overlay on.
// Each frame ends with glFinish, so that the time includes the rasterising the renderer does on
// its own threads; the real time is the frame's cost, and process_cpu_ms the CPU it takes on all
// threads.

#include "app/ProjectKindRegistration.h"
#include "gfx/GLTexture.h"
#include "platform/BaseFolder.h"
#include "projects/ProjectFolderName.h"
#include "projects/ProjectFolders.h"
#include "projects/ProjectLists.h"
#include "support/BenchBaseFolder.h"
#include "support/BenchWindow.h"
#include "support/ProcessCpuTime.h"
#include "track/GMapProject.h"
#include "ui/QuadBatch.h"
#include "vehicle/G3DModelProject.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr float kFrameSeconds = 0.02f;
// The home screen's selector: the window less the page frame and the tab strip, inset by its
// own margins, with the button column on the left.
constexpr ViewportRect kGridRect{12 + 180, 12, 960 - 12, 540 - 6 - 54 - 2 - 4};

NewProjectFolder newFolder(const char* suffix) {
    return makeProjectFolder(baseFolder() / "Projects", baseFolder() / "RecycleBin", suffix);
}

// A vehicle whose half mesh is a 10 x 15 lattice bulging out of the picture: 252 triangles.
ProjectIdentity writeVehicle() {
    const NewProjectFolder folder = newFolder(kVehicleSuffix);
    G3DModelProject vehicle;
    vehicle.createNew(folder.name, false);
    constexpr int kColumns = 10;
    constexpr int kRows = 15;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const float u = static_cast<float>(column) / (kColumns - 1);
            const float v = static_cast<float>(row) / (kRows - 1);
            const float bulge = 0.15f * std::sin(std::numbers::pi_v<float> * u) *
                                std::sin(std::numbers::pi_v<float> * v);
            vehicle.addVertex({u * 0.8f - 0.4f, v * 0.6f - 0.3f, bulge});
        }
    }
    for (int row = 0; row + 1 < kRows; ++row) {
        for (int column = 0; column + 1 < kColumns; ++column) {
            const int a = row * kColumns + column;
            vehicle.addTriangle(0, a, a + 1, a + kColumns);
            vehicle.addTriangle(0, a + 1, a + kColumns + 1, a + kColumns);
        }
    }
    vehicle.saveMetaData();
    vehicle.savePicture();
    vehicle.saveThumbnail();
    return vehicle.identity();
}

// A track with hills, an off-road patch, a route and buildings of the given vehicles.
void writeTrack(bool repeating, const std::vector<ProjectIdentity>& models) {
    const NewProjectFolder folder = newFolder("");
    GMapProject track(nullptr);
    track.createNew(folder.name);
    track.repeatingTile = repeating;
    track.roadMask.wrap = repeating;
    for (int hill = 0; hill < 6; ++hill) {
        track.activeHeights().raise(0.15f * hill + 0.1f, 0.6f - 0.07f * hill, 0.15f, -0.05f, false);
        track.roadMask.raise(0.1f * hill + 0.2f, 0.3f, 0.08f, 0.02f, true);
    }
    for (int entry = 0; entry < 5; ++entry) {
        RoutePoint& point = track.route[static_cast<std::size_t>(entry == 4 ? 10 : entry)];
        point.active = true;
        point.x = 0.2f + 0.15f * entry;
        point.z = 0.5f + 0.2f * std::sin(static_cast<float>(entry));
    }
    for (std::size_t i = 0; i < models.size() && i < 4; ++i) {
        auto building = std::make_unique<Building>();
        building->modelId = models[i];
        building->x = 0.2f + 0.2f * static_cast<float>(i);
        building->y = 0.05f;
        building->z = 0.3f;
        building->scale = 0.1f;
        building->bearing = 40.0f * static_cast<float>(i);
        track.buildings.push_back(std::move(building));
    }
    track.save();
    track.savePicture();
    track.saveThumbnail();
}

// The projects of a base folder as the application lists them: a third vehicles, the rest
// single and repeating tracks in turn.
struct ProjectSet {
    explicit ProjectSet(int count) {
        std::vector<ProjectIdentity> vehicles;
        const int vehicleCount = count / 3;
        for (int i = 0; i < vehicleCount; ++i) {
            vehicles.push_back(writeVehicle());
        }
        for (int i = vehicleCount; i < count; ++i) {
            writeTrack(i % 2 == 0, vehicles);
        }
        registerProjectKinds();
        scanProjectFolders(lists, true);
    }

    BenchBaseFolder base; // made before the projects are written
    ProjectLists lists;
};

ProjectSet& projectSet(int count) {
    static std::map<int, std::unique_ptr<ProjectSet>> sets;
    std::unique_ptr<ProjectSet>& set = sets[count];
    if (!set) {
        set = std::make_unique<ProjectSet>(count);
    }
    return *set;
}

// The home screen's tile grid for n tiles: c = floor(sqrt(n)) columns (c + 1 when c (c + 1) < n)
// and c or c + 1 rows.
ViewportRect tileRect(int index, int count) {
    int columns = 1;
    int rows = 1;
    if (count >= 1) {
        const int c = static_cast<int>(std::floor(std::sqrt(static_cast<double>(count))));
        columns = c;
        rows = c;
        if (c * c != count) {
            rows = c + 1;
            columns = c * (c + 1) < count ? c + 1 : c;
        }
    }
    const ViewportRect& g = kGridRect;
    const int column = index % columns;
    const int row = index / columns;
    const int width = g.right - g.left;
    const int height = static_cast<int>(static_cast<float>(g.bottom - g.top) / rows);
    return {g.left + width * column / columns, g.top + row * height,
            g.left + width * (column + 1) / columns - (column + 1 < columns ? 1 : 0),
            g.top + (row + 1) * height};
}

void BM_HomeScreenTiles(benchmark::State& state) {
    if (!openBenchWindow()) {
        state.SkipWithError("no GL context");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    ProjectSet& set = projectSet(count);
    if (!set.base.ready() || static_cast<int>(set.lists.projects.size()) != count) {
        state.SkipWithError("the projects could not be written");
        return;
    }
    for (const std::unique_ptr<GProject>& project : set.lists.projects) {
        project->setPreviewHovered(false);
    }
    const ProcessCpuCounter cpu(state);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            ViewportRect tile = tileRect(i, count);
            tile.top += 1;
            set.lists.projects[static_cast<std::size_t>(i)]->drawPreview(kFrameSeconds, tile);
        }
        flushBatch();
        glFinish();
    }
    state.counters["tiles"] = count;
}

void BM_EditorLandscapeEverythingOn(benchmark::State& state) {
    if (!openBenchWindow()) {
        state.SkipWithError("no GL context");
        return;
    }
    ProjectSet& set = projectSet(12);
    GMapProject* track = nullptr;
    for (const std::unique_ptr<GProject>& project : set.lists.projects) {
        if (project->kind == ProjectKind::RaceTrack &&
            static_cast<GMapProject&>(*project).repeatingTile) {
            track = static_cast<GMapProject*>(project.get());
            break;
        }
    }
    if (track == nullptr) {
        state.SkipWithError("no repeating track");
        return;
    }
    track->ensurePictureLoaded();
    track->ensureBuildingModelsLoaded();
    track->viewMode = TrackViewMode::fly;
    track->landscape.cursorVisible = true;
    track->landscape.cursorX = 0.5f;
    track->landscape.cursorZ = 0.6f;
    LandscapeFlags everything;
    everything.showRoute = true;
    everything.showCursor = true;
    everything.cursorRings = true;
    everything.showOffRoad = true;
    everything.showMask = true;
    everything.showRouteRings = true;
    everything.highlightBuildings = true;
    const ProcessCpuCounter cpu(state);
    for (auto _ : state) {
        track->camera.updateCamera(kFrameSeconds, DriveKeys{.accelerate = true});
        track->landscape.drawLandscape(12, 12, 948, 474, everything, 0);
        glFinish();
    }
}

} // namespace

BENCHMARK(BM_HomeScreenTiles)->Arg(12)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditorLandscapeEverythingOn)->Unit(benchmark::kMillisecond)->UseRealTime();
