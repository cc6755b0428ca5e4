// What a track's buildings cost a frame with the software renderer: the building page and the
// race, each on the same track dressed with 200 buildings of the sample vehicles and with 10, in
// the whole application. The track is made repeating, so every building stands nine times, and
// the building page is in select mode with the mouse over its view, so that each frame also
// looks for the building under the mouse.
//
// The machine's load changes the software renderer's cost from one second to the next, so each
// case measures short spans of its page with 10 and with 200 buildings in turn, and x_ten is the
// median of the spans' ratios (the goal: at most 2); ten_cpu_ms and many_cpu_ms are the median
// spans, many_triangles what the 200 buildings send in a frame (copies small on screen send their
// model's coarse mesh). Each frame ends with glFinish, so that the renderer's own threads are
// counted.

#include "app/GApplication.h"
#include "race/BuildingEdits.h"
#include "support/AppFrames.h"
#include "support/BenchBaseFolder.h"
#include "support/BenchWindow.h"
#include "support/ProcessCpuTime.h"
#include "track/GMapProject.h"
#include "ui/PointerModel.h"
#include "vehicle/G3DModelProject.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr float kFlightSeconds = 0.6f;
constexpr int kSpanFrames = 6; // frames measured in a span
constexpr int kSpanPairs = 9;  // spans of 10 and of 200 buildings, in turn
constexpr int kFewBuildings = 10;
constexpr int kManyBuildings = 200;

using Tab = GMapEditorWidget::Tab;
using BuildingList = std::vector<std::unique_ptr<Building>>;

// `count` buildings of the sample vehicles, a run of each model in turn as placing keeps them,
// on a lattice over the landscape, each turned a little further than the last. Each has the
// size a child's first building gets (the sample tracks' own are 0.015 to 0.025).
BuildingList dressing(const std::vector<G3DModelProject*>& models, int count) {
    BuildingList buildings;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const int modelCount = static_cast<int>(models.size());
    for (int i = 0; i < count; ++i) {
        G3DModelProject& model = *models[static_cast<std::size_t>(i * modelCount / count)];
        auto b = std::make_unique<Building>();
        b->model = &model;
        b->modelId = model.identity();
        b->x = (static_cast<float>(i % side) + 0.5f) / static_cast<float>(side);
        b->z = (static_cast<float>(i / side) + 0.5f) / static_cast<float>(side);
        b->y = 0.01f;
        b->scale = PlacementDefaults::kStartSize / model.modelSize;
        b->bearing = static_cast<float>(i * 37 % 360);
        buildings.push_back(std::move(b));
    }
    return buildings;
}

struct Bench {
    std::unique_ptr<GApplication> app;
    BuildingList few;
    BuildingList many;
};

// The application over a base folder holding the shipped samples, with a sample track open in
// its editor, made repeating. Built once for the whole run.
Bench* bench() {
    static BenchBaseFolder base;
    static Bench made;
    if (made.app != nullptr || !base.ready() || !openBenchWindow()) {
        return made.app != nullptr ? &made : nullptr;
    }
    made.app = startWithSampleProjects(base);
    GApplication& app = *made.app;
    int trackIndex = -1;
    std::vector<G3DModelProject*> models;
    const auto& projects = app.lists().projects;
    for (std::size_t i = 0; i < projects.size(); ++i) {
        if (projects[i]->kind == ProjectKind::RaceTrack && trackIndex < 0) {
            trackIndex = static_cast<int>(i);
        } else if (projects[i]->kind == ProjectKind::Vehicle &&
                   static_cast<G3DModelProject&>(*projects[i]).vertexCount > 0) {
            models.push_back(static_cast<G3DModelProject*>(projects[i].get()));
        }
    }
    if (trackIndex < 0 || models.empty()) {
        made.app.reset();
        return nullptr;
    }
    app.openProject(trackIndex);
    for (int frame = 0; frame < 3; ++frame) {
        app.update(kFlightSeconds);
        app.draw(kFlightSeconds);
    }
    GMapProject& track = *app.trackEditor.project;
    track.repeatingTile = true;
    track.roadMask.wrap = true;
    for (G3DModelProject* model : models) {
        model->loadPicture();
    }
    made.few = dressing(models, kFewBuildings);
    made.many = dressing(models, kManyBuildings);
    return &made;
}

// The track's buildings become `dressed`'s, and `dressed` holds what the track had.
void dress(GMapProject& track, BuildingList& dressed) {
    std::swap(track.buildings, dressed);
}

void showPage(GApplication& app, int tab) {
    GMapEditorWidget& editor = app.trackEditor;
    editor.chooseTab(tab);
    // Into the race the camera flies: one frame of the flight's length lands it.
    app.update(kFlightSeconds);
    app.draw(kFlightSeconds);
    stepFrame(app);
    if (tab == Tab::buildingTab) {
        editor.buildingPage.mode = PlacementMode::selectMode;
        const ViewportRect view = editor.buildingPage.viewRect;
        routeMouseMove(static_cast<float>(view.left + view.right) * 0.5f,
                       static_cast<float>(view.top + view.bottom) * 0.5f);
    }
}

void BM_BuildingsFrame(benchmark::State& state, int tab) {
    Bench* made = bench();
    if (made == nullptr) {
        state.SkipWithError("no GL window, base folder, sample track or sample vehicle");
        return;
    }
    GApplication& app = *made->app;
    GMapProject& track = *app.trackEditor.project;
    showPage(app, tab);
    dress(track, made->many);
    {
        const ProcessCpuCounter cpu(state);
        for (auto _ : state) {
            stepFrame(app);
        }
    }
    dress(track, made->many);

    std::vector<double> few;
    std::vector<double> many;
    std::vector<double> ratios;
    for (int pair = 0; pair < kSpanPairs; ++pair) {
        dress(track, made->few);
        stepFrame(app);
        const double tenMs = spanFrameMs(app, kSpanFrames);
        dress(track, made->few);
        dress(track, made->many);
        stepFrame(app);
        const double manyMs = spanFrameMs(app, kSpanFrames);
        dress(track, made->many);
        few.push_back(tenMs);
        many.push_back(manyMs);
        ratios.push_back(tenMs > 0.0 ? manyMs / tenMs : 0.0);
    }
    state.counters["ten_cpu_ms"] = median(few);
    state.counters["many_cpu_ms"] = median(many);
    state.counters["x_ten"] = median(ratios);
    dress(track, made->many);
    stepFrame(app);
    state.counters["many_triangles"] = static_cast<double>(track.landscape.buildingTrianglesSent);
    dress(track, made->many);
    app.trackEditor.chooseTab(Tab::pictureTab);
    app.update(kFlightSeconds);
    app.draw(kFlightSeconds);
}

} // namespace

BENCHMARK_CAPTURE(BM_BuildingsFrame, building_page_200, Tab::buildingTab)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_BuildingsFrame, race_200, Tab::raceTab)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
