/*
 * Swaps in a temporary base folder, then feeds pointer and key events to the application and
 * advances it by update and draw. Call start() before anything but moveTo(): the other calls go
 * through app, which is null until then.
 */
#include "support/AppDriver.h"

#include "platform/BaseFolder.h"
#include "support/GLTestContext.h"
#include "support/ProjectFixtures.h"
#include "ui/PointerModel.h"
#include "ui/QuadBatch.h"
#include "ui/ScreenMetrics.h"

AppDriver::AppDriver() : previousBase(baseFolder()) {
    ensureGLContext();
    setBaseFolder(base.path());
    linkRuntimeIcons(base.path());
    pointers().reset();
}

AppDriver::~AppDriver() {
    // The application ends while the base folder it ran in is still set.
    app.reset();
    ScreenMetrics& metrics = screenMetrics();
    metrics.windowWidth = 1920;
    metrics.windowHeight = 1080;
    setFullViewport();
    setBaseFolder(previousBase);
}

void AppDriver::start() {
    app = std::make_unique<GApplication>();
    app->layout(0, 0, 1920, 1080);
    frames(1);
}

void AppDriver::frames(int n, float seconds) {
    for (int i = 0; i < n; ++i) {
        app->update(seconds);
        app->draw(seconds);
    }
}

void AppDriver::press(int x, int y) {
    routePointerDown(*app, static_cast<float>(x), static_cast<float>(y));
}

void AppDriver::release(int x, int y) {
    routePointerUp(*app, static_cast<float>(x), static_cast<float>(y));
}

void AppDriver::moveTo(int x, int y) {
    routeMouseMove(static_cast<float>(x), static_cast<float>(y));
}

void AppDriver::click(int x, int y) {
    press(x, y);
    // This frame lets the application update with the pointer down before the release arrives.
    frames(1);
    release(x, y);
    frames(1);
}

void AppDriver::key(Key which, bool down) {
    app->setKey(which, down);
}
