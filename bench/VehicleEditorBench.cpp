// How long the vehicle editor takes to draw a frame with the software renderer, for a model of
// 2000 triangles (a 41 x 26 lattice bulging out of the drawing):
//   - the outline editor's four views while 200 selected points are dragged in the side view;
//   - the 3D page showing the same model, turning under an arrow key.
// Each frame is the whole application's (update and draw) and ends with glFinish, so that the
// time includes the rasterising the renderer does on its own threads. The goal: the outline
// editor's process_cpu_ms at most 2.5 times the 3D page's, and no allocation in either frame
// (the counter "allocations", operator new calls per frame).

#include "app/GApplication.h"
#include "support/BenchBaseFolder.h"
#include "support/BenchWindow.h"
#include "support/ProcessCpuTime.h"
#include "ui/PointerModel.h"
#include "vehicle/G3DModelEditorWidget.h"
#include "vehicle/G3DModelProject.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <numbers>

namespace {

std::atomic<long> allocations{0};

} // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

constexpr float kFrameSeconds = 0.02f;
constexpr int kColumns = 41;
constexpr int kRows = 26; // 2 x 40 x 25 = 2000 triangles
constexpr int kSelected = 200;

// The application over a base folder of its own, with one new vehicle open in its editor.
struct EditorSetup {
    EditorSetup() {
        app = std::make_unique<GApplication>();
        app->layout(0, 0, 1920, 1080);
        app->createProject(NewProject::vehicle);
        frames(1, 1.0f); // the flight into the editor
        vehicle = editor().project;
        if (vehicle == nullptr) {
            return;
        }
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const float u = static_cast<float>(column) / (kColumns - 1);
                const float v = static_cast<float>(row) / (kRows - 1);
                const float bulge = 0.12f * std::sin(std::numbers::pi_v<float> * u) *
                                    std::sin(std::numbers::pi_v<float> * v);
                vehicle->addVertex({u * 0.9f - 0.45f, v * 0.4f - 0.2f, bulge});
            }
        }
        for (int row = 0; row + 1 < kRows; ++row) {
            for (int column = 0; column + 1 < kColumns; ++column) {
                const int a = row * kColumns + column;
                vehicle->addTriangle(0, a, a + 1, a + kColumns);
                vehicle->addTriangle(0, a + 1, a + kColumns + 1, a + kColumns);
            }
        }
    }
    void frames(int n, float seconds = kFrameSeconds) {
        for (int i = 0; i < n; ++i) {
            app->update(seconds);
            app->draw(seconds);
        }
        glFinish();
    }
    G3DModelEditorWidget& editor() { return app->vehicleEditor; }
    void show(int tab) {
        editor().chooseTab(tab);
        frames(1, 1.0f);
        frames(2);
    }

    BenchBaseFolder base; // made before the application lists its projects
    std::unique_ptr<GApplication> app;
    G3DModelProject* vehicle = nullptr;
};

EditorSetup* setup() {
    static std::unique_ptr<EditorSetup> made;
    if (!made) {
        if (!openBenchWindow()) {
            return nullptr;
        }
        made = std::make_unique<EditorSetup>();
    }
    return made->vehicle != nullptr ? made.get() : nullptr;
}

// Runs the frames of the loop and reports the allocations per frame.
void timeFrames(benchmark::State& state, EditorSetup& editor, float& pointerX, float pointerY) {
    const ProcessCpuCounter cpu(state);
    const long before = allocations.load();
    float step = 1.0f;
    for (auto _ : state) {
        pointerX += step;
        step = -step;
        routeMouseMove(pointerX, pointerY);
        editor.frames(1);
    }
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_OutlineEditorDraggingASelection(benchmark::State& state) {
    EditorSetup* editor = setup();
    if (editor == nullptr) {
        state.SkipWithError("no GL context or no vehicle");
        return;
    }
    editor->show(G3DModelEditorWidget::outlineTab);
    G3DModelOrthographicWidget& outline = editor->editor().outlinePage;
    outline.chooseTool(OutlineTool::arrow);
    G3DModelProject& model = *editor->vehicle;
    for (int i = 0; i < model.vertexCount; ++i) {
        std::uint8_t& flags = model.vertexFlags[static_cast<std::size_t>(i)];
        flags = static_cast<std::uint8_t>(i < kSelected ? flags | G3DModelProject::kSelected
                                                        : flags & ~G3DModelProject::kSelected);
    }
    // The drag starts on a selected point in the side view.
    const Point2 grip = outline.sideView.camera().toScreen(model.vertices[kColumns + 1]);
    routePointerDown(*editor->app, grip.x, grip.y);
    if (!outline.selectionDrag.held) {
        state.SkipWithError("the drag did not start");
        return;
    }
    float x = grip.x;
    timeFrames(state, *editor, x, grip.y);
    routePointerUp(*editor->app, x, grip.y);
    state.counters["triangles"] = model.firstGroupTriangles();
    state.counters["selected"] = kSelected;
}

void BM_ModelPageTurning(benchmark::State& state) {
    EditorSetup* editor = setup();
    if (editor == nullptr) {
        state.SkipWithError("no GL context or no vehicle");
        return;
    }
    editor->show(G3DModelEditorWidget::modelTab);
    editor->app->setKey(Key::Left, true);
    float x = 480.0f;
    timeFrames(state, *editor, x, 270.0f);
    editor->app->setKey(Key::Left, false);
    state.counters["triangles"] = editor->vehicle->firstGroupTriangles();
}

} // namespace

BENCHMARK(BM_OutlineEditorDraggingASelection)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ModelPageTurning)->Unit(benchmark::kMillisecond)->UseRealTime();
