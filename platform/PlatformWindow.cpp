#include "platform/PlatformWindow.h"

#include "platform/GLFunctions.h"
#include "platform/MessageBox.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <optional>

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
    default:
        return std::nullopt;
    }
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

bool PlatformWindow::open(const std::string& title, int width, int height, bool hidden) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        showMessageBox(kErrorCaption, "Can't Create A GL Device Context.");
        return false;
    }
    requestPixelFormat();
    const Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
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
