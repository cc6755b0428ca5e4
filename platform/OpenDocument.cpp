#include "platform/OpenDocument.h"

#include <SDL.h>

#include <cctype>
#include <filesystem>

namespace {

bool openingRefused = false;

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

} // namespace

std::string fileUri(const std::string& absolutePath) {
    static const char* kHex = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const unsigned char c : absolutePath) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0x0F];
        }
    }
    return uri;
}

bool isOpenableAddress(const std::string& target) {
    // Control characters and spaces never belong in an address we hand over.
    for (const unsigned char c : target) {
        if (c <= ' ' || c == 0x7F) {
            return false;
        }
    }
    return startsWith(target, "http://") || startsWith(target, "https://") ||
           startsWith(target, "mailto:") || startsWith(target, "file://");
}

void refuseOpeningDocuments(bool refuse) {
    openingRefused = refuse;
}

bool openDocument(const std::string& target) {
    if (openingRefused) {
        return false;
    }
    std::string address;
    if (isOpenableAddress(target)) {
        address = target;
    } else {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::absolute(target, error);
        if (error || !std::filesystem::exists(path, error)) {
            return false;
        }
        address = fileUri(path.lexically_normal().string());
    }
    return SDL_OpenURL(address.c_str()) == 0;
}
