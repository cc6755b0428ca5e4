// What a frame of the track editor's pages costs with the software renderer while the child
// strokes, against a frame of the picture page in the same run: the sample track with the most
// buildings, made repeating, in the whole application, with the pointer held down in the middle
// of the page's view (the height tools and texture paint, the off-road brush, and a route entry
// dragged by its label), and of the height and road pages without a stroke, which tells the
// stroke's own cost from the page's drawing. Each frame ends with glFinish, so that the renderer's
// own threads are counted; process_cpu_ms is the CPU a frame takes on all threads, allocs_per_frame
// the C++ allocations a frame makes.
//
// The machine's load changes the software renderer's cost a good deal from one second to the next,
// and a stroke changes the landscape for every case after it (a hill raised stays). So after its
// own frames each case measures short spans of the picture page and of its own page in turn, on the
// landscape as it stands, and x_picture is the median of the spans' ratios; picture_cpu_ms is the
// picture page's median span.

#include "app/GApplication.h"
#include "support/AppFrames.h"
#include "support/BenchBaseFolder.h"
#include "support/BenchWindow.h"
#include "support/ProcessCpuTime.h"
#include "track/GMapProject.h"
#include "track/LandscapeBrush.h"
#include "ui/PointerModel.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace {

std::atomic<long> allocationCount{0};

} // namespace

// Every C++ allocation of the program goes through here, so that a frame's can be counted. The
// pair is malloc and free on both sides, which GCC cannot see through the replaced operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {

void* countedAllocation(std::size_t size) noexcept {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

} // namespace

void* operator new(std::size_t size) {
    if (void* block = countedAllocation(size)) {
        return block;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocation(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

constexpr float kFlightSeconds = 0.6f;
constexpr int kSpanFrames = 6; // frames measured in a span of one page
constexpr int kSpanPairs = 9;  // spans of the picture page and of the case, in turn

enum class Stroke { none, up, flatten, paint, offRoad, moveRouteEntry };

// Where a case's stroke presses, in logical units.
struct PressPoint {
    int x = 0;
    int y = 0;
};

// The application over a base folder holding the shipped samples, with the sample track that
// has the most buildings open in its editor and made repeating. Built once for the whole run.
GApplication* application() {
    static BenchBaseFolder base;
    static std::unique_ptr<GApplication> app;
    if (app != nullptr || !base.ready() || !openBenchWindow()) {
        return app.get();
    }
    app = startWithSampleProjects(base);
    int chosen = -1;
    int mostBuildings = -1;
    const auto& projects = app->lists().projects;
    for (std::size_t i = 0; i < projects.size(); ++i) {
        if (projects[i]->kind == ProjectKind::RaceTrack) {
            const int count = static_cast<GMapProject&>(*projects[i]).buildingCount();
            if (count > mostBuildings) {
                mostBuildings = count;
                chosen = static_cast<int>(i);
            }
        }
    }
    if (chosen < 0) {
        app.reset();
        return nullptr;
    }
    app->openProject(chosen);
    for (int frame = 0; frame < 3; ++frame) {
        app->update(kFlightSeconds);
        app->draw(kFlightSeconds);
    }
    GMapProject& track = *app->trackEditor.project;
    track.repeatingTile = true;
    track.roadMask.wrap = true;
    return app.get();
}

void press(GApplication& app, int x, int y) {
    routePointerDown(app, static_cast<float>(x), static_cast<float>(y));
}
void release(GApplication& app, int x, int y) {
    routePointerUp(app, static_cast<float>(x), static_cast<float>(y));
}

using Tab = GMapEditorWidget::Tab;

// Opens the case's page with its tool chosen and, for a stroke, the pointer pressed in the
// middle of the view. Empty when the case cannot run, with the reason in `why`.
std::optional<PressPoint> startCase(GApplication& app, int tab, Stroke stroke, const char*& why) {
    GMapEditorWidget& editor = app.trackEditor;
    editor.chooseTab(tab);
    stepFrame(app);
    stepFrame(app);
    GMapProject& track = *editor.project;
    const ViewportRect view = editor.trackViewRect();
    const PressPoint middle{(view.left + view.right) / 2, (view.top + view.bottom) / 2};
    switch (stroke) {
    case Stroke::none:
        return middle;
    case Stroke::up:
        editor.heightPage.tool = GHeightEditorWidget::Tool::up;
        break;
    case Stroke::flatten:
        editor.heightPage.tool = GHeightEditorWidget::Tool::flatten;
        break;
    case Stroke::paint:
        if (editor.heightPage.palette.count() == 0 || !editor.heightPage.canPaint()) {
            why = "no texture to paint with, or no framebuffer objects";
            return std::nullopt;
        }
        editor.heightPage.choosePaint(0);
        break;
    case Stroke::offRoad:
        editor.roadPage.tool = GRoadEditorWidget::Tool::offRoad;
        break;
    case Stroke::moveRouteEntry: {
        // The start, placed under the pointer's aim and picked up by its label.
        RoutePoint& start = track.route[0];
        const std::optional<Vec3> ground = LandscapeBrush::pointUnder(
            track, static_cast<float>(middle.x), static_cast<float>(middle.y));
        if (!ground) {
            why = "the middle of the view shows no ground";
            return std::nullopt;
        }
        start.x = ground->x;
        start.z = ground->z;
        start.active = true;
        stepFrame(app);
        break;
    }
    }
    press(app, middle.x, middle.y);
    stepFrame(app);
    return middle;
}

void endCase(GApplication& app, Stroke stroke, PressPoint at) {
    if (stroke != Stroke::none) {
        release(app, at.x, at.y);
        stepFrame(app);
    }
}

void BM_TrackPageFrame(benchmark::State& state, int tab, Stroke stroke) {
    GApplication* app = application();
    if (app == nullptr) {
        state.SkipWithError("no GL window, base folder or sample track");
        return;
    }
    const char* why = "";
    std::optional<PressPoint> at = startCase(*app, tab, stroke, why);
    if (!at) {
        state.SkipWithError(why);
        return;
    }
    const long allocationsBefore = allocationCount.load();
    {
        const ProcessCpuCounter cpu(state);
        for (auto _ : state) {
            stepFrame(*app);
        }
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocationCount.load() - allocationsBefore) /
        static_cast<double>(state.iterations());
    endCase(*app, stroke, *at);

    std::vector<double> pictureSpans;
    std::vector<double> ratios;
    for (int pair = 0; pair < kSpanPairs; ++pair) {
        app->trackEditor.chooseTab(Tab::pictureTab);
        stepFrame(*app);
        stepFrame(*app);
        const double picture = spanFrameMs(*app, kSpanFrames);
        at = startCase(*app, tab, stroke, why);
        if (!at) {
            state.SkipWithError(why);
            return;
        }
        const double page = spanFrameMs(*app, kSpanFrames);
        endCase(*app, stroke, *at);
        pictureSpans.push_back(picture);
        ratios.push_back(picture > 0.0 ? page / picture : 0.0);
    }
    state.counters["picture_cpu_ms"] = median(pictureSpans);
    state.counters["x_picture"] = median(ratios);
}

} // namespace

BENCHMARK_CAPTURE(BM_TrackPageFrame, picture_page, Tab::pictureTab, Stroke::none)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_TrackPageFrame, heights_up, Tab::heightTab, Stroke::up)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_TrackPageFrame, heights_flatten, Tab::heightTab, Stroke::flatten)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_TrackPageFrame, heights_paint, Tab::heightTab, Stroke::paint)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_TrackPageFrame, road_off_road, Tab::roadTab, Stroke::offRoad)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_TrackPageFrame, route_move_entry, Tab::routeTab, Stroke::moveRouteEntry)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_TrackPageFrame, road_idle, Tab::roadTab, Stroke::none)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_TrackPageFrame, heights_idle, Tab::heightTab, Stroke::none)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
