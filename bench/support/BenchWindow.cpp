/*
 * Opens one hidden window per process and matches the screen metrics to its doubled pixels.
 */
#include "support/BenchWindow.h"

#include "platform/PlatformWindow.h"
#include "ui/QuadBatch.h"
#include "ui/ScreenMetrics.h"

#include <GL/glew.h>

bool openBenchWindow() {
    static PlatformWindow* window = nullptr;
    static bool opened = false;
    // The window is never deleted, so its context lasts for the run; a failed open is remembered
    // and not tried again.
    if (window == nullptr) {
        window = new PlatformWindow;
        opened = window->open("Quillory benchmark", 2 * kBenchLogicalWidth, 2 * kBenchLogicalHeight,
                              WindowMode::Hidden);
        ScreenMetrics& metrics = screenMetrics();
        metrics.pixelDoubling = true;
        metrics.windowWidth = 2 * kBenchLogicalWidth;
        metrics.windowHeight = 2 * kBenchLogicalHeight;
        if (opened) {
            glDisable(GL_DEPTH_TEST);
            setFullViewport();
        }
    }
    return opened;
}
