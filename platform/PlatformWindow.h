#pragma once
// The one top-level window with its OpenGL context, and the translation of the system's input
// into the few events the program uses.

#include <string>

// The keys the program reacts to.
enum class Key { Left, Right, Up, Down, Z, X, F, C };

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
    bool open(const std::string& title, int width, int height, bool hidden = false);
    // Delivers every event waiting in the queue; returns at once when there is none.
    void pumpEvents(WindowEvents& events);
    // Delivers events as they arrive for the given time, then returns.
    void pumpEventsFor(int milliseconds, WindowEvents& events);
    void swapBuffers();
    // The client area in window pixels.
    void clientSize(int& width, int& height) const;

private:
    void dispatch(const void* sdlEvent, WindowEvents& events);

    void* window = nullptr;    // SDL_Window
    void* glContext = nullptr; // SDL_GLContext
    bool captured = false;     // mouse captured while the left button is held
};
