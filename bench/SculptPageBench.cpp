// How long the sculpt editor's model page takes to draw a frame while a stroke runs, next to the
// vehicle editor's 3D page in the same run, both on the shipped bee template:
//   - the sculpt page: the bee coloured in (every part the outline encloses gets a colour), the
//     "up" brush held down in the middle of its body and moving a little every frame, so that
//     each frame sculpts, refills the touched tiles, chooses the detail and draws the relief;
//   - the vehicle page: the bee's own model, turning under an arrow key.
// Each frame is the page's draw, flushed and finished with glFinish, so that the time includes
// the rasterising the software renderer does on its own threads. The goal: the sculpt frame's
// process_cpu_ms at most 1.5 times the vehicle frame's, and under 40 ms.

#include "app/GApplication.h"
#include "platform/BaseFolder.h"
#include "sculpt/GSculptModelWidget.h"
#include "sculpt/GSculptProject.h"
#include "sculpt/ReliefMesh.h"
#include "support/BenchBaseFolder.h"
#include "support/BenchWindow.h"
#include "support/PageRouter.h"
#include "support/ProcessCpuTime.h"
#include "ui/PointerModel.h"
#include "ui/QuadBatch.h"
#include "vehicle/G3DModelProject.h"
#include "vehicle/G3DModelVisualiseWidget.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr float kFrameSeconds = 0.02f;
constexpr int kBee = 0;
constexpr const char* kVehicleFolder = "2026-12-15_00001_vehicle";
constexpr const char* kSculptFolder = "2026-12-15_00002_vehicle";

// Colours in every white part of the picture that the outline shuts off from the paper around
// it: the paper is what a fill from the picture's edges reaches through light pixels.
void colourIn(std::vector<std::uint8_t>& rgba, int width, int height) {
    const auto light = [&](std::size_t i) { return rgba[4 * i] > 200; };
    std::vector<std::uint8_t> paper(rgba.size() / 4, 0);
    std::vector<std::size_t> todo;
    const auto reach = [&](int x, int y) {
        const auto i = static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * y;
        if (x >= 0 && y >= 0 && x < width && y < height && paper[i] == 0 && light(i)) {
            paper[i] = 1;
            todo.push_back(i);
        }
    };
    for (int x = 0; x < width; ++x) {
        reach(x, 0);
        reach(x, height - 1);
    }
    for (int y = 0; y < height; ++y) {
        reach(0, y);
        reach(width - 1, y);
    }
    while (!todo.empty()) {
        const std::size_t i = todo.back();
        todo.pop_back();
        const int x = static_cast<int>(i % static_cast<std::size_t>(width));
        const int y = static_cast<int>(i / static_cast<std::size_t>(width));
        reach(x + 1, y);
        reach(x - 1, y);
        reach(x, y + 1);
        reach(x, y - 1);
    }
    for (std::size_t i = 0; i < paper.size(); ++i) {
        if (paper[i] == 0 && light(i)) {
            // Bands of yellow-brown and orange, as a child's crayon might leave them.
            const bool band = (i % static_cast<std::size_t>(width)) / 60 % 2 == 0;
            rgba[4 * i] = band ? 220 : 190;
            rgba[4 * i + 1] = band ? 170 : 90;
            rgba[4 * i + 2] = 30;
        }
    }
}

// The application as the pages' host, over a base folder of the benchmark's own, with the
// two pages laid out as their editors would lay them.
struct PagesSetup {
    PagesSetup() : sculptPage(*app), vehiclePage(*app) {
        app->layout(0, 0, 1920, 1080);
        const ViewportRect& area = app->screenArea();

        vehicle.createNew(kVehicleFolder, true);
        if (!vehicle.loadTemplate(kBee)) {
            return;
        }
        vehiclePage.setProject(&vehicle);
        vehiclePage.layout(area.left, area.top, area.right, area.bottom);

        // The stroke's end saves the sculpture into its folder.
        std::filesystem::create_directories(base.path() / "Projects" / kSculptFolder);
        sculpture.createNew(kSculptFolder);
        if (!sculpture.loadTemplate(kBee)) {
            return;
        }
        GLTexture& picture = sculpture.picture;
        std::vector<std::uint8_t> rgba = picture.pixels;
        if (rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4) {
            return;
        }
        colourIn(rgba, picture.width, picture.height);
        picture.upload(picture.width, picture.height, 4, rgba.data(), false, true, false, false);
        sculpture.resetModel();
        sculptPage.setProject(&sculpture, relief.get());
        sculptPage.layout(area.left, area.top, area.right, area.bottom);
        ready = true;
    }
    static void frame(GWidget& page) {
        page.draw(kFrameSeconds);
        flushBatch();
        glFinish();
    }

    BenchBaseFolder base; // made before the application lists its projects
    // The bee template is read from the runtime folder's sample projects.
    bool dataFromRuntime = (setProgramFolders(QUILLORY_RUNTIME_DIR, base.path()), true);
    std::unique_ptr<GApplication> app = std::make_unique<GApplication>();
    std::unique_ptr<ReliefMesh> relief = std::make_unique<ReliefMesh>();
    G3DModelProject vehicle;
    GSculptProject sculpture;
    GSculptModelWidget sculptPage;
    G3DModelVisualiseWidget vehiclePage;
    bool ready = false;
};

PagesSetup* setup() {
    static std::unique_ptr<PagesSetup> made;
    if (!made) {
        if (!openBenchWindow()) {
            return nullptr;
        }
        made = std::make_unique<PagesSetup>();
    }
    return made->ready ? made.get() : nullptr;
}

void BM_SculptPageStroke(benchmark::State& state) {
    PagesSetup* pages = setup();
    if (pages == nullptr) {
        state.SkipWithError("no GL context or no bee template");
        return;
    }
    GSculptModelWidget& page = pages->sculptPage;
    PageRouter router(page);
    PagesSetup::frame(page); // places the camera that the press is seen by
    const ViewportRect& view = page.viewRect;
    const float x = static_cast<float>(view.left + view.right) / 2.0f;
    const float y = static_cast<float>(view.top + view.bottom) / 2.0f;
    routePointerDown(router, x, y);
    if (!page.stroke.held || !page.pickAt(x, y).hit) {
        state.SkipWithError("the stroke did not start on the picture");
        return;
    }
    float at = x;
    {
        const ProcessCpuCounter cpu(state);
        float step = 2.0f;
        for (auto _ : state) {
            at += step;
            if (at > x + 40.0f || at < x - 40.0f) {
                step = -step;
            }
            routeMouseMove(at, y);
            PagesSetup::frame(page);
        }
    }
    routePointerUp(router, at, y);
    state.counters["triangles"] = pages->relief->totalTriangles();
    state.counters["tilesRefilled"] = pages->relief->tilesRefilled();
}

void BM_VehiclePageTurning(benchmark::State& state) {
    PagesSetup* pages = setup();
    if (pages == nullptr) {
        state.SkipWithError("no GL context or no bee template");
        return;
    }
    pages->app->setKey(Key::Left, true);
    {
        const ProcessCpuCounter cpu(state);
        for (auto _ : state) {
            PagesSetup::frame(pages->vehiclePage);
        }
    }
    pages->app->setKey(Key::Left, false);
    state.counters["triangles"] = pages->vehicle.firstGroupTriangles();
}

} // namespace

BENCHMARK(BM_SculptPageStroke)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VehiclePageTurning)->Unit(benchmark::kMillisecond)->UseRealTime();
