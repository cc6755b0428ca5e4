#pragma once
// Drives the application: input is routed as it arrives, and each frame measures dt, updates
// and draws the application, and swaps. A frame starts 20 ms after the previous one ended,
// unless a fixed dt is given, in which case frames follow each other at once. F11 switches the
// window between full screen and its frame, except in a kiosk, which stays full screen. A
// scripted run takes its pointer and keys from the script alone.

#include "app/InputScript.h"
#include "platform/PlatformWindow.h"

#include <optional>
#include <vector>

class GApplication;

class FrameLoop : public WindowEvents {
public:
    static constexpr int kFramePauseMilliseconds = 20;

    FrameLoop(PlatformWindow& window, GApplication& application, std::optional<double> fixedDt,
              std::optional<ScriptPlayer> script, bool kiosk);

    // Runs until the window is closed or the script ends; returns the process exit code.
    int run();

    void windowResized(int width, int height) override;
    void keyChanged(Key key, bool down) override;
    void mouseMoved(int x, int y) override;
    void buttonPressed(int x, int y) override;
    void buttonReleased(int x, int y) override;
    void closeRequested() override { quitRequested = true; }

private:
    void applyKey(Key key, bool down);
    void runScriptAction(const ScriptCommand& command);
    bool writeScreenshot(const std::string& path);
    // Window pixels to logical units (halved toward zero under pixel doubling).
    static float toLogical(int windowPixels);

    PlatformWindow& window;
    GApplication& application;
    std::optional<double> fixedDt;
    std::optional<ScriptPlayer> script;
    bool kiosk;                     // F11 does nothing
    bool fullScreenKeyHeld = false; // F11's auto-repeat switches only once
    bool quitRequested = false;
    int exitCode = 0;
    std::vector<std::uint8_t> screenshotPixels; // sized on the first screenshot
};
