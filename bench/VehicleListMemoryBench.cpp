// What a long list of vehicles costs the program at start-up: a packed track picture carrying
// 256 small vehicles (the most one may carry, each a 1 x 1 drawing and one triangle) is
// imported through the track's own import, and the program is then started on that base folder
// and draws its home screen for a few frames. Reported, from the kernel's count for the
// program's own process:
//   - peak_MB: the most memory it held resident (the goal is under 200 MB),
//   - empty_MB: the same for a base folder without projects,
//   - per_vehicle_KB: what each listed vehicle added.

#include "platform/BaseFolder.h"
#include "platform/Folders.h"
#include "projects/ProjectLists.h"
#include "support/BenchBaseFolder.h"
#include "support/BenchWindow.h"
#include "support/MadeModels.h"
#include "track/GMapProject.h"
#include "track/PackedTrack.h"
#include "vehicle/G3DModelProject.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kVehicles = PackedTrack::kMaxVehicles;
constexpr double kMegabyte = 1024.0 * 1024.0;

// Writes a packed track picture whose buildings are kVehicles vehicles of one triangle each.
bool writeManyVehicles(const std::filesystem::path& packed) {
    ProjectLists lists;
    GMapProject track(&lists);
    track.setFolder("2000-01-01_00001", true);
    const std::vector<std::uint8_t> picture(16 * 16 * 4, 200);
    track.picture.upload(16, 16, 4, picture.data(), false, true, false, false);
    track.pictureLoaded = true;
    // The defaults first: they empty the buildings.
    track.setDefaults();
    for (int i = 1; i <= kVehicles; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "2000-01-01_%05d_vehicle", i);
        const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(i), 120, 60, 255};
        addOneTriangleVehicleBuilding(track, lists, name, 1, pixel);
    }
    track.relinkBuildings();
    return track.writePackedPicture(packed);
}

// Imports the packed picture as a new track of the current base folder; false when it fails.
bool importIntoBaseFolder(const std::filesystem::path& packed) {
    const std::string name = "2001-01-01_00001";
    ensureFolder(baseFolder() / "Projects" / name);
    ProjectLists lists;
    GMapProject track(&lists);
    track.createNew(name);
    return track.loadPictureFile(packed) == PictureProblem::None;
}

// Starts the program on `base` for a few frames; the most memory it held resident, in bytes,
// or 0 when it did not run.
double programPeakBytes(const std::filesystem::path& base) {
    const std::filesystem::path script = base / "frames.txt";
    std::ofstream(script) << "wait 3\n";
    const std::string program = (std::filesystem::path(QUILLORY_RUNTIME_DIR) / "quillory").string();
    std::vector<std::string> arguments = {program,    "--base-folder", base.string(),
                                          "--script", script.string(), "--fixed-dt",
                                          "0.02",     "--hidden"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return 0.0;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return 0.0;
    }
    return static_cast<double>(usage.ru_maxrss) * 1024.0; // kilobytes
}

// Makes the vehicles in a process of its own: the kernel counts a started program's peak from
// the memory of the process that starts it, which must therefore stay small.
bool makeVehiclesApart(const std::filesystem::path& packed) {
    const pid_t maker = fork();
    if (maker == 0) {
        const bool made = openBenchWindow() && writeManyVehicles(packed) &&
                          importIntoBaseFolder(packed) &&
                          listSubfolders(baseFolder() / "Projects").size() == kVehicles + 1;
        _exit(made ? 0 : 1);
    }
    int status = 0;
    return maker > 0 && waitpid(maker, &status, 0) == maker && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void BM_StartUpWithManyVehicles(benchmark::State& state) {
    BenchBaseFolder empty;
    const std::filesystem::path emptyBase = empty.path();
    BenchBaseFolder base;
    if (!empty.ready() || !base.ready()) {
        state.SkipWithError("no base folder");
        return;
    }
    if (!makeVehiclesApart(base.path() / "many-vehicles.png")) {
        state.SkipWithError("the vehicles could not be made");
        return;
    }
    double peak = 0.0;
    double emptyPeak = 0.0;
    for (auto _ : state) {
        peak = programPeakBytes(base.path());
        emptyPeak = programPeakBytes(emptyBase);
    }
    if (peak == 0.0 || emptyPeak == 0.0) {
        state.SkipWithError("the program did not run");
        return;
    }
    state.counters["peak_MB"] = peak / kMegabyte;
    state.counters["empty_MB"] = emptyPeak / kMegabyte;
    state.counters["per_vehicle_KB"] = (peak - emptyPeak) / kVehicles / 1024.0;
}

} // namespace

BENCHMARK(BM_StartUpWithManyVehicles)->Iterations(1)->Unit(benchmark::kMillisecond);
