// The relief's share of the sculpt model page's frame while a stroke runs: the brush, refilling
// the tiles it touched, choosing the detail for the view and drawing both halves, on a 2048 x
// 2048 coloured-in picture, under whatever GL the run has (the software renderer in CI).

#include "gfx/Matrix4.h"
#include "sculpt/GSculptProject.h"
#include "sculpt/ReliefMesh.h"
#include "support/BenchWindow.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A dark oval of colours on white paper, as a coloured-in bug scans.
void colourIn(GSculptProject& sculpture) {
    constexpr int kSide = 2048;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide) * kSide * 4, 255);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float dx = (static_cast<float>(x) - 1024.0f) / 700.0f;
            const float dy = (static_cast<float>(y) - 1024.0f) / 900.0f;
            if (dx * dx + dy * dy < 1.0f) {
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(x) + kSide * y) * 4];
                p[0] = static_cast<std::uint8_t>(40 + x % 90);
                p[1] = static_cast<std::uint8_t>(30 + y % 150);
                p[2] = 60;
            }
        }
    }
    sculpture.picture.upload(kSide, kSide, 4, rgba.data(), false, true, false, false);
    sculpture.resetModel();
}

void strokeFrame(benchmark::State& state) {
    if (!openBenchWindow()) {
        state.SkipWithError("no GL");
        return;
    }
    auto sculpture = std::make_unique<GSculptProject>();
    colourIn(*sculpture);
    auto mesh = std::make_unique<ReliefMesh>();
    mesh->build(*sculpture);
    // The model page's view: the orbit camera two units out, a little from the side.
    const Matrix4 projection = perspective(45.0f, 16.0f / 9.0f, 0.1f, 10.0f);
    Matrix4 view = identityMatrix();
    lookAt(view, {0.9f, 0.3f, -1.9f}, {0.5f, 0.5f, 0.0f}, {0, 1, 0});
    const Matrix4 mvp = multiply(projection, view);
    glViewport(0, 0, 1920, 1080);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view.data());
    glEnable(GL_DEPTH_TEST);
    float u = 700.0f;
    for (auto _ : state) {
        sculpture->applyTool(SculptTool::up, u, 1024.0f, 0.1f);
        u = u > 1300.0f ? 700.0f : u + 4.0f;
        mesh->build(*sculpture);
        mesh->chooseDetail(mvp, 1920, 1080);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        mesh->draw();
        glFinish();
    }
    glDisable(GL_DEPTH_TEST);
    state.counters["triangles"] = mesh->totalTriangles();
    state.counters["tilesRefilled"] = mesh->tilesRefilled();
}
BENCHMARK(strokeFrame)->Unit(benchmark::kMillisecond);

} // namespace
