// The height grid's per-frame work: the pickers ray-pick the active grid every frame the pointer
// is over a landscape, and the brushes run on every frame of a stroke.

#include "track/GHeightGrid.h"

#include <benchmark/benchmark.h>

namespace {

// A grid with a few hills, wrapping or not.
GHeightGrid hilly(bool wrap) {
    GHeightGrid grid(false);
    grid.setup(nullptr, 0, 0, 1024, 1024, -0.25f, 0.3f);
    grid.wrap = wrap;
    grid.raise(0.3f, 0.3f, 0.2f, -0.2f, false);
    grid.raise(0.7f, 0.6f, 0.15f, -0.1f, false);
    return grid;
}

void pickFromAbove(benchmark::State& state) {
    const GHeightGrid grid = hilly(state.range(0) != 0);
    // A typical editor view: from above and in front of the landscape, down at its middle.
    const Vec3 origin{0.5f, 0.65f, 1.3f};
    const Vec3 direction = normalize(Vec3{0.05f, -0.65f, -0.8f});
    for (auto _ : state) {
        benchmark::DoNotOptimize(grid.pick(origin, direction));
    }
}
BENCHMARK(pickFromAbove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void raiseStroke(benchmark::State& state) {
    GHeightGrid grid = hilly(true);
    for (auto _ : state) {
        grid.raise(0.02f, 0.5f, 0.1f, -0.001f, true);
    }
}
BENCHMARK(raiseStroke)->Unit(benchmark::kMicrosecond);

void smoothSample(benchmark::State& state) {
    const GHeightGrid grid = hilly(true);
    float x = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(grid.smoothHeightAt(x, 0.37f));
        x += 0.001f;
    }
}
BENCHMARK(smoothSample);

} // namespace
