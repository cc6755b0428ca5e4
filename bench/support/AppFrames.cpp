/*
 * Starts the application on a prepared base folder and steps it by hand with a fixed time step,
 * measuring CPU per frame. spanFrameMs reads the process clock before and after a run of stepFrame
 * calls.
 */
#include "support/AppFrames.h"

#include "app/GApplication.h"
#include "support/BenchBaseFolder.h"
#include "support/BenchWindow.h"
#include "support/ProcessCpuTime.h"

#include <GL/glew.h>

#include <algorithm>
#include <filesystem>

namespace {

constexpr float kFrameSeconds = 0.02f;

} // namespace

std::unique_ptr<GApplication> startWithSampleProjects(const BenchBaseFolder& base) {
    // A copy that fails leaves the benchmark without its sample track, which it reports.
    std::error_code error;
    std::filesystem::copy(std::filesystem::path(QUILLORY_RUNTIME_DIR) / "Projects",
                          base.path() / "Projects", std::filesystem::copy_options::recursive,
                          error);
    // The projects are copied before this point, so they are there when the application first
    // looks.
    auto app = std::make_unique<GApplication>();
    app->layout(0, 0, 2 * kBenchLogicalWidth, 2 * kBenchLogicalHeight);
    app->update(kFrameSeconds);
    app->draw(kFrameSeconds);
    return app;
}

void stepFrame(GApplication& app) {
    app.update(kFrameSeconds);
    app.draw(kFrameSeconds);
    glFinish();
}

double spanFrameMs(GApplication& app, int frames) {
    const double start = processCpuSeconds();
    for (int i = 0; i < frames; ++i) {
        stepFrame(app);
    }
    constexpr double kMilliseconds = 1000.0;
    // frames must be above zero; 0.6 s over 20 frames gives 30 ms.
    return (processCpuSeconds() - start) * kMilliseconds / frames;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // An even count yields the upper middle value: 1, 2, 3, 4 gives 3.
    return values[values.size() / 2];
}
