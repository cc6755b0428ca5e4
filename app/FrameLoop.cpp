/*
 * Runs the program frame by frame and stands between the window's events and the application. Each
 * pass pumps events, takes one step of the script if there is one, updates and draws, saves a
 * requested screenshot and then swaps. Live and scripted input meet in the same routing functions
 * and in applyKey, so both get the same F11 handling. Quitting is a flag that the loop tests
 * between frames.
 */
#include "app/FrameLoop.h"

#include "app/GApplication.h"
#include "gfx/PictureFiles.h"
#include "platform/PerformanceClock.h"
#include "ui/PointerModel.h"
#include "ui/ScreenMetrics.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>

FrameLoop::FrameLoop(PlatformWindow& window_, GApplication& application_,
                     std::optional<double> fixedDt_, std::optional<ScriptPlayer> script_,
                     bool kiosk_)
    : window(window_), application(application_), fixedDt(fixedDt_), script(std::move(script_)),
      kiosk(kiosk_) {}

float FrameLoop::toLogical(int windowPixels) {
    // The division is done on whole numbers before the cast: under pixel doubling, pixel 101
    // becomes 50, not 50.5.
    return static_cast<float>(screenMetrics().pixelDoubling ? windowPixels / 2 : windowPixels);
}

void FrameLoop::windowResized(int width, int height) {
    // The size is passed on in window pixels because GApplication::layout does its own halving;
    // using toLogical here would halve it twice.
    application.layout(0, 0, width, height);
}

// In a scripted run the script is the only input: on a display shared with other runs, their
// windows appearing under the pointer send this window crossing and motion events at moments
// no script can foresee.
void FrameLoop::keyChanged(Key key, bool down) {
    if (!script) {
        applyKey(key, down);
    }
}

void FrameLoop::mouseMoved(int x, int y) {
    if (!script) {
        routeMouseMove(toLogical(x), toLogical(y));
    }
}

void FrameLoop::buttonPressed(int x, int y) {
    if (!script) {
        routePointerDown(application, toLogical(x), toLogical(y));
    }
}

void FrameLoop::buttonReleased(int x, int y) {
    if (!script) {
        routePointerUp(application, toLogical(x), toLogical(y));
    }
}

void FrameLoop::applyKey(Key key, bool down) {
    // F11 is handled here and never reaches the application's key flags.
    if (key != Key::F11) {
        application.setKey(key, down);
        return;
    }
    if (down && !fullScreenKeyHeld && !kiosk) {
        window.setFullScreen(!window.fullScreen());
    }
    // Recorded in a kiosk too. Until the key comes up, further down events find the flag set and
    // do not switch again.
    fullScreenKeyHeld = down;
}

// Script coordinates are already logical units, so they skip toLogical.
void FrameLoop::runScriptAction(const ScriptCommand& command) {
    switch (command.kind) {
    case ScriptCommand::Kind::Press:
        routePointerDown(application, command.x, command.y);
        break;
    case ScriptCommand::Kind::Move:
        routeMouseMove(command.x, command.y);
        break;
    case ScriptCommand::Kind::Release:
        routePointerUp(application, command.x, command.y);
        break;
    case ScriptCommand::Kind::KeyDown:
        applyKey(command.key, true);
        break;
    case ScriptCommand::Kind::KeyUp:
        applyKey(command.key, false);
        break;
    // A Click does not arrive here as such: ScriptPlayer hands it out as a Press and, a frame
    // later, a Release.
    default:
        break;
    }
}

bool FrameLoop::writeScreenshot(const std::string& path) {
    int width = 0;
    int height = 0;
    window.clientSize(width, height);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // One buffer holds two pictures: the rows as read, then the same rows turned over.
    screenshotPixels.resize(rowBytes * height * 2);
    std::uint8_t* bottomUp = screenshotPixels.data();
    std::uint8_t* topDown = bottomUp + rowBytes * height;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp);
    // OpenGL returns the bottom row first. With a height of 3, row 0 of the result comes from row
    // 2 of what was read.
    for (int row = 0; row < height; ++row) {
        std::copy_n(bottomUp + rowBytes * (height - 1 - row), rowBytes, topDown + rowBytes * row);
    }
    // The window has no use for alpha; a screenshot shows what the user sees.
    for (std::size_t i = 3; i < rowBytes * height; i += 4) {
        topDown[i] = 255;
    }
    return savePng(path, topDown, width, height);
}

int FrameLoop::run() {
    PerformanceClock clock;
    while (!quitRequested) {
        window.pumpEvents(*this);
        ScriptFrame scripted;
        if (script) {
            scripted = script->nextFrame();
            // Leaves before this frame is updated or drawn, still returning the exit code gathered
            // so far.
            if (scripted.quit) {
                break;
            }
            if (scripted.action) {
                runScriptAction(*scripted.action);
            }
        }

        const double measured = clock.secondsSinceLast();
        const float dt = static_cast<float>(fixedDt ? *fixedDt : measured);
        application.update(dt);
        application.draw(dt);
        // The picture is read from the back buffer, so this must come after the draw and before
        // the swap, which leaves that buffer's contents undefined. A failed write does not stop
        // the run; it shows in the exit code.
        if (scripted.screenshotPath && !writeScreenshot(*scripted.screenshotPath)) {
            std::fprintf(stderr, "quillory: cannot write the screenshot %s\n",
                         scripted.screenshotPath->c_str());
            exitCode = 1;
        }
        window.swapBuffers();

        if (!fixedDt) {
            window.pumpEventsFor(kFramePauseMilliseconds, *this);
        }
    }
    return exitCode;
}
