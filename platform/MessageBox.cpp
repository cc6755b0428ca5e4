/*
 * Shows a modal SDL warning box, or writes the message to standard error when a process-wide flag
 * asks for that or SDL cannot show the box.
 */
#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>

namespace {
bool messagesToStandardError = false;
}

void setMessageBoxesToStandardError(bool toStandardError) {
    messagesToStandardError = toStandardError;
}

void showMessageBox(const std::string& caption, const std::string& text) {
    if (!messagesToStandardError &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(), text.c_str(),
                                 SDL_GL_GetCurrentWindow()) == 0) {
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}
