/*
 * Puts the program's pointer needs onto SDL: it turns a bottom-up picture into an SDL cursor, and
 * selects, hides or moves the pointer. The visible state is kept by SDL alone, so nothing here has
 * to be brought into step with it.
 */
#include "platform/SystemCursor.h"

#include <SDL.h>

#include <vector>

struct SystemCursor {
    SDL_Cursor* cursor = nullptr;
};

SystemCursor* createColourCursor(const std::uint8_t* bgraBottomUp, int width, int height, int hotX,
                                 int hotY) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // SDL wants rows from the top; blue, green, red, alpha bytes are ARGB8888 in memory order.
    const int rowBytes = width * 4;
    // The surface borrows these pixels instead of copying them, so the buffer has to outlive it.
    std::vector<std::uint8_t> topDown(static_cast<std::size_t>(rowBytes) * height);
    for (int row = 0; row < height; ++row) {
        // Rows are mirrored: of three rows, source row 0 lands in row 2 and row 1 stays.
        const std::uint8_t* source = bgraBottomUp + static_cast<std::size_t>(row) * rowBytes;
        std::copy(source, source + rowBytes,
                  topDown.begin() + static_cast<std::ptrdiff_t>(height - 1 - row) * rowBytes);
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(topDown.data(), width, height, 32,
                                                              rowBytes, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    // The finished cursor no longer needs the surface, so it is freed whether or not the cursor
    // was made.
    SDL_FreeSurface(surface);
    if (cursor == nullptr) {
        return nullptr;
    }
    return new SystemCursor{cursor};
}

void setSystemCursor(SystemCursor* cursor) {
    // Null leaves the present cursor alone, and choosing the one already set costs no call to
    // SDL_SetCursor.
    if (cursor != nullptr && SDL_GetCursor() != cursor->cursor) {
        SDL_SetCursor(cursor->cursor);
    }
}

void showSystemPointer(bool shown) {
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

bool systemPointerShown() {
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

void movePointerTo(int x, int y) {
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
        SDL_WarpMouseInWindow(window, x, y);
    }
}
