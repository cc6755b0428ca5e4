#pragma once
// The one top-level window with its OpenGL context, and the translation of the system's input
// into the few events the program uses.

#include <string>

// The keys the program reacts to. F11 is no held key of the application's: it switches the
// window between full screen and a frame.
enum class Key { Left, Right, Up, Down, Z, X, F, C, F11 };

// How the window is shown.
enum class WindowMode {
    Framed,     // the given size, with the desktop's frame, resizable
    FullScreen, // the whole screen at the desktop's resolution, without a frame
    Hidden,     // drawn but never shown (benchmarks)
};

// What the window reports while its events are pumped. Coordinates are window pixels.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    virtual void windowResized(int width, int height) = 0;
    virtual void keyChanged(Key key, bool down) = 0;
    virtual void mouseMoved(int x, int y) = 0;
    // Left button pressed (a double-click arrives as a second press).
    virtual void buttonPressed(int x, int y) = 0;
    virtual void buttonReleased(int x, int y) = 0;
    virtual void closeRequested() = 0;
};

class PlatformWindow {
public:
    PlatformWindow() = default;
    PlatformWindow(const PlatformWindow&) = delete;
    PlatformWindow& operator=(const PlatformWindow&) = delete;
    ~PlatformWindow();

    // Creates the window with a double-buffered compatibility GL context (32-bit colour,
    // depth of at least 16 bits) and loads the GL functions beyond 1.1 (GLFunctions.h). GL
    // failures are shown in a message box with the caption "ERROR"; returns false when there
    // is no usable window or context, or GLEW cannot start, or a required function is missing.
    bool open(const std::string& title, int width, int height, WindowMode mode);
    // Delivers every event waiting in the queue; returns at once when there is none.
    void pumpEvents(WindowEvents& events);
    // Delivers events as they arrive for the given time, then returns.
    void pumpEventsFor(int milliseconds, WindowEvents& events);
    void swapBuffers();
    // The client area in window pixels.
    void clientSize(int& width, int& height) const;
    // Between full screen and the framed window; the size change arrives as windowResized.
    // The window manager is asked to show the window full screen; where there is none (a bare X
    // server), the window covers the display without a frame by itself.
    void setFullScreen(bool fullScreen);
    bool fullScreen() const;

private:
    void dispatch(const void* sdlEvent, WindowEvents& events);

    void* window = nullptr;    // SDL_Window
    void* glContext = nullptr; // SDL_GLContext
    bool captured = false;     // mouse captured while the left button is held
    bool managed = true;       // a window manager shows the window full screen when asked
    bool fullScreenShown = false;
    struct {
        int x, y, w, h;
    } framed{}; // where the window was before it covered the display itself
};
