// How long one large view of a track takes to draw with the software renderer as its buildings
// send more triangles: the numbers the buildings' drawing budget is chosen from. The track is
// single (one copy) and seen whole from the home screen's turntable camera, drawn into a view
// the size of the editor's, so that every building is in view.
// Arguments: the model's mesh triangles (16384 keeps the model in the batch and draws it at every
// building; 65536 is too large for the batch and is filled again per building) and the number
// of buildings, up to the 10 000 of a model bomb (0 measures the landscape alone). Counters:
// "wanted_millions", the triangles the buildings would send without a budget, and
// "sent_millions", what they sent: past the budget only the nearest are drawn, and the time
// stops growing.
// Each frame ends with glFinish, so that the time includes the rasterising the renderer does on
// its own threads; process_cpu_ms, the CPU on all threads, depends less on other work on the
// machine than the real time.

#include "app/ProjectKindRegistration.h"
#include "platform/BaseFolder.h"
#include "projects/ProjectFolderName.h"
#include "projects/ProjectFolders.h"
#include "projects/ProjectLists.h"
#include "support/BenchBaseFolder.h"
#include "support/BenchWindow.h"
#include "support/MadeModels.h"
#include "support/ProcessCpuTime.h"
#include "track/BuildingBudget.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

NewProjectFolder newFolder(const char* suffix) {
    return makeProjectFolder(baseFolder() / "Projects", baseFolder() / "RecycleBin", suffix);
}

// A vehicle whose half mesh is a lattice of `meshTriangles` triangles (a multiple of 256)
// bulging out of its picture.
ProjectIdentity writeVehicle(int meshTriangles) {
    const NewProjectFolder folder = newFolder(kVehicleSuffix);
    G3DModelProject vehicle;
    vehicle.createNew(folder.name, false);
    addLatticeMesh(vehicle, meshTriangles);
    const bool saved = vehicle.saveMetaData() && vehicle.savePicture() && vehicle.saveThumbnail();
    return saved ? vehicle.identity() : ProjectIdentity{};
}

// A single track with `count` buildings of the model on a square lattice over the landscape.
void writeTrack(const ProjectIdentity& model, int count) {
    const NewProjectFolder folder = newFolder("");
    GMapProject track(nullptr);
    track.createNew(folder.name);
    addBuildingLattice(track, model, count, 0.05f);
    const bool saved = track.save() && track.savePicture() && track.saveThumbnail();
    benchmark::DoNotOptimize(saved);
}

struct TrackSet {
    TrackSet(int meshTriangles, int buildings) {
        writeTrack(writeVehicle(meshTriangles), buildings);
        registerProjectKinds();
        scanProjectFolders(lists, true);
        for (const std::unique_ptr<GProject>& project : lists.projects) {
            if (project->kind == ProjectKind::RaceTrack) {
                track = static_cast<GMapProject*>(project.get());
            }
        }
    }

    BenchBaseFolder base; // made before the projects are written
    ProjectLists lists;
    GMapProject* track = nullptr;
};

void BM_BuildingTriangles(benchmark::State& state) {
    if (!openBenchWindow()) {
        state.SkipWithError("no GL context");
        return;
    }
    const int meshTriangles = static_cast<int>(state.range(0));
    const int buildings = static_cast<int>(state.range(1));
    const TrackSet set(meshTriangles, buildings);
    GMapProject* track = set.track;
    if (!set.base.ready() || track == nullptr || track->buildingCount() != buildings ||
        (buildings > 0 && track->buildings.front()->model == nullptr)) {
        state.SkipWithError("the projects could not be written");
        return;
    }
    track->ensurePictureLoaded();
    track->ensureBuildingModelsLoaded();
    track->setPreviewHovered(false);
    const ViewportRect view{12, 12, 948, 474};
    const ProcessCpuCounter cpu(state);
    for (auto _ : state) {
        track->drawPreview(0.02f, view);
        glFinish();
    }
    state.counters["wanted_millions"] = static_cast<double>(buildingTriangleCost(*track)) / 1e6;
    state.counters["sent_millions"] =
        static_cast<double>(track->landscape.buildingTrianglesSent) / 1e6;
}

} // namespace

BENCHMARK(BM_BuildingTriangles)
    ->ArgsProduct({{16384}, {0, 8, 16, 32, 64, 128}})
    ->ArgsProduct({{65536}, {4, 8, 16, 32, GMapProject::maxBuildings}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
