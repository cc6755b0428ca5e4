/*
 * Shares one window and GL context among the tests and reads drawn pixels back from it.
 * ensureGLContext() must run first, since it sets the window size and pixel scale that the readers
 * use. OpenGL counts rows from the bottom, so both readers flip them.
 */
#include "support/GLTestContext.h"

#include "platform/PlatformWindow.h"
#include "ui/QuadBatch.h"
#include "ui/ScreenMetrics.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>

void ensureGLContext() {
    static PlatformWindow* window = nullptr;
    if (window != nullptr) {
        return;
    }
    window = new PlatformWindow;
    ASSERT_TRUE(window->open("Quillory tests", 1920, 1080, WindowMode::Framed))
        << "no GL context for the tests";
    ScreenMetrics& metrics = screenMetrics();
    metrics.pixelDoubling = true;
    metrics.windowWidth = 1920;
    metrics.windowHeight = 1080;
    glDisable(GL_DEPTH_TEST);
    setFullViewport();
}

Rgba readLogicalPixel(int x, int y) {
    const ScreenMetrics& metrics = screenMetrics();
    const int s = metrics.scale();
    unsigned char pixel[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    // At a scale of 2 in a window 1080 high, logical (10, 20) is read at column 20, row 1080 - 1 -
    // 40 = 1039.
    glReadPixels(s * x, metrics.windowHeight - 1 - s * y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

std::vector<std::uint8_t> readWindowPixels(int& width, int& height) {
    width = screenMetrics().windowWidth;
    height = screenMetrics().windowHeight;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    // Row 0 of the result is the last row read, height - 1.
    for (int row = 0; row < height; ++row) {
        std::copy_n(bottomUp.data() + rowBytes * (height - 1 - row), rowBytes,
                    topDown.data() + rowBytes * row);
    }
    return topDown;
}

void clearWindow(int r, int g, int b) {
    glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
