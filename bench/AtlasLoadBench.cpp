// How long start-up spends loading the shipped atlases: all seven at the high resolution, once
// decoded from their PNGs (writing the raw caches), once from the raw caches, which is what
// every start after the first does. Both include the upload with its mipmaps.

#include "platform/PlatformWindow.h"
#include "ui/ImageAtlas.h"
#include "ui/QuadBatch.h"
#include "ui/ScreenMetrics.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kAtlases[] = {"Marrowby_RGBA", "Marrowby2_RGBA", "UI2Desktop_RGBA",
                                    "Code_RGBA",     "Hand_RGBA",      "Model_RGBA",
                                    "Credits_RGBA"};

bool openContext() {
    static PlatformWindow* window = nullptr;
    static bool opened = false;
    if (window == nullptr) {
        window = new PlatformWindow;
        opened = window->open("Quillory benchmark", 1920, 1080, WindowMode::Hidden);
        screenMetrics().pixelDoubling = true;
        if (opened) {
            glDisable(GL_DEPTH_TEST);
        }
    }
    return opened;
}

// A copy of the runtime folder's Icons/, so that the benchmark's caches are its own.
const std::filesystem::path& iconsCopy() {
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillory-bench-XXXXXX").string();
        const std::filesystem::path made = mkdtemp(pattern.data());
        std::filesystem::copy(std::filesystem::path(QUILLORY_RUNTIME_DIR) / "Icons", made,
                              std::filesystem::copy_options::recursive);
        return made;
    }();
    return folder;
}

void removeRawCaches() {
    for (const auto& file : std::filesystem::recursive_directory_iterator(iconsCopy())) {
        if (file.path().extension() == ".raw") {
            std::filesystem::remove(file.path());
        }
    }
}

// Loads every atlas into a fresh object; false when one fails.
bool loadAll(benchmark::State& state) {
    for (const char* name : kAtlases) {
        ImageAtlas atlas;
        if (!loadAtlas((iconsCopy() / name / name).string(), atlas)) {
            state.SkipWithError((std::string(name) + " did not load").c_str());
            return false;
        }
        benchmark::DoNotOptimize(atlas.pixels.data());
    }
    glFinish();
    return true;
}

void BM_LoadAtlasesFromPng(benchmark::State& state) {
    if (!openContext()) {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        removeRawCaches();
        state.ResumeTiming();
        if (!loadAll(state)) {
            return;
        }
    }
}

void BM_LoadAtlasesFromRawCaches(benchmark::State& state) {
    if (!openContext()) {
        state.SkipWithError("no GL context");
        return;
    }
    removeRawCaches();
    if (!loadAll(state)) {
        return;
    }
    for (auto _ : state) {
        if (!loadAll(state)) {
            return;
        }
    }
}

} // namespace

BENCHMARK(BM_LoadAtlasesFromPng)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadAtlasesFromRawCaches)->Unit(benchmark::kMillisecond)->Iterations(5);
