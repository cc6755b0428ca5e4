// How fast the batch takes quads and draws them: drawQuad alone, and drawQuad with the flush
// that draws them (finished on the card), as a screen's frame does.

#include "gfx/GLTexture.h"
#include "support/BenchWindow.h"
#include "ui/Drawing.h"
#include "ui/QuadBatch.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kAtlasSide = 64; // texels of the benchmark's atlas

// Quads of `side` logical units spread over the screen, all from one atlas, as a screen of icons
// and text draws them.
void addQuads(GLTexture& atlas, int count, int side) {
    for (int i = 0; i < count; ++i) {
        const int x = (i * 37) % (kBenchLogicalWidth - side);
        const int y = (i * 23) % (kBenchLogicalHeight - side);
        drawQuad(&atlas, 0, 0, kAtlasSide / 4, kAtlasSide / 4, x, y, x + side, y + side, kAtlasSide,
                 kAtlasSide, {255, 255, 255, i % 128});
    }
}

void BM_DrawQuadOnly(benchmark::State& state) {
    if (!openBenchWindow()) {
        state.SkipWithError("no GL context");
        return;
    }
    const std::vector<std::uint8_t> white(kAtlasSide * kAtlasSide * 4, 255);
    GLTexture atlas;
    atlas.upload(kAtlasSide, kAtlasSide, 4, white.data(), false, true, false, false);
    const int quads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        addQuads(atlas, quads, static_cast<int>(state.range(1)));
        benchmark::DoNotOptimize(quadBatch().vertexCount);
        quadBatch().empty();
    }
    state.SetItemsProcessed(state.iterations() * quads);
}

void BM_DrawQuadAndFlush(benchmark::State& state) {
    if (!openBenchWindow()) {
        state.SkipWithError("no GL context");
        return;
    }
    const std::vector<std::uint8_t> white(kAtlasSide * kAtlasSide * 4, 255);
    GLTexture atlas;
    atlas.upload(kAtlasSide, kAtlasSide, 4, white.data(), false, true, false, false);
    const int quads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        addQuads(atlas, quads, static_cast<int>(state.range(1)));
        flushBatch();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * quads);
}

} // namespace

// Arguments: quads per frame, quad side in logical units (16: a glyph or small icon; 1: so small
// that the cost of the batch and the flush shows rather than the filling of pixels).
BENCHMARK(BM_DrawQuadOnly)->Args({1000, 16})->Args({10000, 16})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawQuadAndFlush)
    ->Args({1000, 16})
    ->Args({10000, 16})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
