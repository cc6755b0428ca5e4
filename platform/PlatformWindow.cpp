#include "platform/PlatformWindow.h"

#include "platform/GLFunctions.h"
#include "platform/MessageBox.h"

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <optional>
#include <unistd.h>

namespace {

constexpr const char* kErrorCaption = "ERROR";

SDL_Window* sdlWindow(void* window) {
    return static_cast<SDL_Window*>(window);
}

void requestPixelFormat() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
}

// The key a keyboard event stands for: arrows by their key code, letters by the character the
// layout gives them.
std::optional<Key> translateKey(const SDL_Keysym& keysym) {
    switch (keysym.sym) {
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_z:
        return Key::Z;
    case SDLK_x:
        return Key::X;
    case SDLK_f:
        return Key::F;
    case SDLK_c:
        return Key::C;
    case SDLK_F11:
        return Key::F11;
    default:
        return std::nullopt;
    }
}

// Whether a window manager looks after the window and can be asked to show it full screen.
// On X11 one that follows the desktop standards says so on the root window; a bare X server (a
// kiosk started straight from xinit, or Xvfb) has none. Other systems always have one.
bool windowManagerRuns(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* value = nullptr;
    const bool found =
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &remaining, &value) == Success &&
        type == XA_WINDOW && count == 1;
    if (value != nullptr) {
        XFree(value);
    }
    return found;
}

// The connection to the X server is gone (the server ended, or the link to it broke): there is
// nothing left to draw on or take input from, and Xlib must not be called again. Every save is
// whole on the disk already (writes are atomic), so the program ends at once, as when it is
// closed, without the exit handlers, which would use the lost connection again.
int displayLost(Display*) {
    static constexpr char kSaid[] =
        "Quillory: the screen went away, so Quillory has closed; everything saved is kept.\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kSaid, sizeof kSaid - 1);
    ::_exit(0);
}

} // namespace

PlatformWindow::~PlatformWindow() {
    if (glContext != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext));
    }
    if (window != nullptr) {
        SDL_DestroyWindow(sdlWindow(window));
    }
}

bool PlatformWindow::open(const std::string& title, int width, int height, WindowMode mode) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        showMessageBox(kErrorCaption, "Can't Create A GL Device Context.");
        return false;
    }
    requestPixelFormat();
    // Shown only once it has its final shape, so that a full-screen start never flashes a frame.
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    SDL_Window* created = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                           SDL_WINDOWPOS_UNDEFINED, width, height, flags);
    if (created == nullptr) {
        // No visual matches the format: try once more with whatever the system offers.
        showMessageBox(kErrorCaption, "Unable to find a suitable pixel format");
        SDL_GL_ResetAttributes();
        created = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   width, height, flags);
        if (created == nullptr) {
            return false;
        }
    }
    window = created;

    SDL_GLContext context = SDL_GL_CreateContext(created);
    if (context == nullptr) {
        showMessageBox(kErrorCaption, "Unable to create a GL rendering context");
        return false;
    }
    glContext = context;
    if (SDL_GL_MakeCurrent(created, context) != 0) {
        showMessageBox(kErrorCaption, "Unable to activate the GL rendering context");
        return false;
    }
    int depthBits = 0;
    if (SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits) != 0 || depthBits < 16) {
        showMessageBox(kErrorCaption, "Unable to set the pixel format");
    }
    // Frames are paced by the frame loop, not by the display.
    SDL_GL_SetSwapInterval(0);
    managed = windowManagerRuns(created);
    // Set once SDL has set up X, so that it stays in place.
    XSetIOErrorHandler(&displayLost);
    if (mode == WindowMode::FullScreen) {
        setFullScreen(true);
    }
    if (mode != WindowMode::Hidden) {
        SDL_ShowWindow(created);
    }
    if (const std::string problem = loadGLFunctions(); !problem.empty()) {
        showMessageBox(kErrorCaption, problem);
        return false;
    }
    return true;
}

void PlatformWindow::pumpEvents(WindowEvents& events) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        dispatch(&event, events);
    }
}

void PlatformWindow::pumpEventsFor(int milliseconds, WindowEvents& events) {
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max(0, milliseconds));
    for (;;) {
        const Uint64 now = SDL_GetTicks64();
        if (now >= deadline) {
            break;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(deadline - now))) {
            dispatch(&event, events);
        }
    }
    pumpEvents(events);
}

void PlatformWindow::dispatch(const void* sdlEvent, WindowEvents& events) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    {
        switch (event.type) {
        case SDL_QUIT:
            events.closeRequested();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                events.windowResized(event.window.data1, event.window.data2);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const std::optional<Key> key = translateKey(event.key.keysym)) {
                events.keyChanged(*key, event.type == SDL_KEYDOWN);
            }
            break;
        case SDL_MOUSEMOTION:
            events.mouseMoved(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                // Keep receiving the pointer while the button is held, even outside the window.
                SDL_CaptureMouse(SDL_TRUE);
                captured = true;
                events.buttonPressed(event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                if (captured) {
                    SDL_CaptureMouse(SDL_FALSE);
                    captured = false;
                }
                events.buttonReleased(event.button.x, event.button.y);
            }
            break;
        default:
            break;
        }
    }
}

void PlatformWindow::swapBuffers() {
    glFlush();
    SDL_GL_SwapWindow(sdlWindow(window));
}

void PlatformWindow::clientSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(sdlWindow(window), &width, &height);
}

void PlatformWindow::setFullScreen(bool fullScreen) {
    SDL_Window* shown = sdlWindow(window);
    if (fullScreen == fullScreenShown) {
        return;
    }
    fullScreenShown = fullScreen;
    if (managed) {
        // The desktop's own resolution: the layout scales, and no display mode is changed.
        SDL_SetWindowFullscreen(shown, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    // Nobody else can give the window its shape: it covers the display without a frame itself.
    if (fullScreen) {
        SDL_GetWindowPosition(shown, &framed.x, &framed.y);
        SDL_GetWindowSize(shown, &framed.w, &framed.h);
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(shown)), &display) != 0) {
            fullScreenShown = false;
            return;
        }
        SDL_SetWindowBordered(shown, SDL_FALSE);
        SDL_SetWindowPosition(shown, display.x, display.y);
        SDL_SetWindowSize(shown, display.w, display.h);
    } else {
        SDL_SetWindowBordered(shown, SDL_TRUE);
        SDL_SetWindowSize(shown, framed.w, framed.h);
        SDL_SetWindowPosition(shown, framed.x, framed.y);
    }
}

bool PlatformWindow::fullScreen() const {
    return fullScreenShown;
}
