// How long the start-up scan takes over 3000 project folders that hold little or nothing, with
// none, a tenth or all of them vehicles. Each listed project is made whole (a vehicle reserves
// its full mesh), so this also shows what a very full Projects/ folder costs at start-up.

#include "app/ProjectKindRegistration.h"
#include "platform/BaseFolder.h"
#include "projects/ProjectFolderName.h"
#include "projects/ProjectLists.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kFolders = 3000;

// A base folder of kFolders project folders, every `vehicleEvery`-th a vehicle (0: none), every
// hundredth with an empty metaData.mdt.
std::filesystem::path makeBaseFolder(int vehicleEvery) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillory-bench-XXXXXX").string();
    const std::filesystem::path base = mkdtemp(pattern.data());
    const std::filesystem::path projects = base / "Projects";
    std::filesystem::create_directories(projects);
    for (int i = 1; i <= kFolders; ++i) {
        const bool vehicle = vehicleEvery > 0 && i % vehicleEvery == 0;
        const std::filesystem::path folder =
            projects /
            formatFolderName({2018, 1 + i % 12, 1 + i % 28}, i, vehicle ? "_vehicle" : "");
        std::filesystem::create_directory(folder);
        if (i % 100 == 0) {
            std::ofstream(folder / "metaData.mdt");
        }
    }
    return base;
}

void BM_ScanThreeThousandFolders(benchmark::State& state) {
    const std::filesystem::path base = makeBaseFolder(static_cast<int>(state.range(0)));
    setBaseFolder(base);
    registerProjectKinds();
    for (auto _ : state) {
        ProjectLists lists;
        scanProjectFolders(lists, true);
        if (lists.projects.size() != kFolders) {
            state.SkipWithError("not every folder was listed");
            break;
        }
        benchmark::DoNotOptimize(lists.projects.data());
    }
    state.SetItemsProcessed(state.iterations() * kFolders);
    std::filesystem::remove_all(base);
}

} // namespace

// Every n-th folder a vehicle: none, a tenth, all.
BENCHMARK(BM_ScanThreeThousandFolders)->Arg(0)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond);
