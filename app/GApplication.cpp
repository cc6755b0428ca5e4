#include "app/GApplication.h"

#include "app/Cursor.h"
#include "ui/ScreenMetrics.h"
#include "ui/UiSkin.h"

#include <GL/glew.h>

#include <algorithm>

GApplication* theApplication = nullptr;

namespace {
constexpr float kClearGrey = 161.0f / 255.0f;
}

GApplication::GApplication() {
    currentScreen = &testPattern;
}

void GApplication::layout(int l, int t, int width, int height) {
    ScreenMetrics& metrics = screenMetrics();
    int w = std::max(width, minimumWidth);
    int h = std::max(height, minimumHeight);
    metrics.windowWidth = w;
    metrics.windowHeight = h;
    if (metrics.pixelDoubling) {
        l /= 2;
        t /= 2;
        w /= 2;
        h /= 2;
    }
    GWidget::layout(l, t, w, h);
    screenRect = {0, kTopBarHeight, w, h};
    currentScreen->layout(screenRect.left, screenRect.top, screenRect.right, screenRect.bottom);
}

void GApplication::update(float elapsed) {
    // The arrow, unless the screen chooses another cursor in its update or draw; outside the
    // window the last cursor stays.
    const PointerModel& pointer = pointers();
    if (pointer.mouseX > 0 && pointer.mouseX < right && pointer.mouseY > 0 &&
        pointer.mouseY < bottom) {
        currentCursor = &uiSkin().cursorArrow;
    }
    currentScreen->update(elapsed);
}

void GApplication::draw(float elapsed) {
    glClearColor(kClearGrey, kClearGrey, kClearGrey, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    quadBatch().empty();
    setFullViewport();
    flushBatch();
    currentScreen->draw(elapsed);
    flushBatch();
    applyCursor();
}

bool GApplication::homeButtonContains(int, int) const {
    return false;
}

void GApplication::homeButtonAction() {}
