#pragma once
// The application in-process over a temporary base folder (with the runtime Icons/), driven
// through the same routing functions as the window's input, one frame at a time.

#include "app/GApplication.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <memory>

class AppDriver {
public:
    static constexpr float kFrameSeconds = 0.02f;

    // Opens the GL context and makes `base` the base folder; the application waits for start().
    AppDriver();
    // Ends the application and puts back the window size and the viewport.
    ~AppDriver();
    AppDriver(const AppDriver&) = delete;
    AppDriver& operator=(const AppDriver&) = delete;

    // Builds the application, lays it out on the 1920 x 1080 window and draws one frame.
    void start();
    // n frames of `seconds` each.
    void frames(int n, float seconds = kFrameSeconds);
    void press(int x, int y);
    void release(int x, int y);
    void moveTo(int x, int y);
    // press, a frame, release, a frame.
    void click(int x, int y);
    // Holds or lets go of a key, as the window reports it.
    void key(Key which, bool down);

    TempFolder base;
    std::unique_ptr<GApplication> app;
    std::filesystem::path previousBase;
};
