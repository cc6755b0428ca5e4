// How fast the batch takes quads and draws them: drawQuad alone, and drawQuad with the flush
// that draws them (finished on the card), as a screen's frame does.

#include "gfx/GLTexture.h"
#include "platform/PlatformWindow.h"
#include "ui/Drawing.h"
#include "ui/QuadBatch.h"
#include "ui/ScreenMetrics.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kAtlasSide = 64;     // texels of the benchmark's atlas
constexpr int kLogicalWidth = 960; // the 1920 x 1080 window under pixel doubling
constexpr int kLogicalHeight = 540;

// One hidden window with its GL context for the whole run.
bool openContext() {
    static PlatformWindow* window = nullptr;
    static bool opened = false;
    if (window == nullptr) {
        window = new PlatformWindow;
        opened = window->open("Quillory benchmark", 1920, 1080, true);
        ScreenMetrics& metrics = screenMetrics();
        metrics.pixelDoubling = true;
        metrics.windowWidth = 1920;
        metrics.windowHeight = 1080;
        if (opened) {
            glDisable(GL_DEPTH_TEST);
            setFullViewport();
        }
    }
    return opened;
}

// Quads of `side` logical units spread over the screen, all from one atlas, as a screen of icons
// and text draws them.
void addQuads(GLTexture& atlas, int count, int side) {
    for (int i = 0; i < count; ++i) {
        const int x = (i * 37) % (kLogicalWidth - side);
        const int y = (i * 23) % (kLogicalHeight - side);
        drawQuad(&atlas, 0, 0, kAtlasSide / 4, kAtlasSide / 4, x, y, x + side, y + side, kAtlasSide,
                 kAtlasSide, {255, 255, 255, i % 128});
    }
}

void BM_DrawQuadOnly(benchmark::State& state) {
    if (!openContext()) {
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
    if (!openContext()) {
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
