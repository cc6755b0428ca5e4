/*
 * Hands a target to SDL_OpenURL, unchanged when it already has an accepted scheme, or as a
 * percent-encoded file URI when it is the path of something that exists. The failure text goes the
 * other way: it sorts the target by scheme and decodes a file URI back to a path, so that the user
 * reads a plain name and folder. Opening and reporting are separate calls; openDocument itself
 * shows no message.
 */
#include "platform/OpenDocument.h"

#include "platform/MessageBox.h"

#include <SDL.h>

#include <cctype>
#include <filesystem>

namespace {

bool openingRefused = false;

constexpr const char* kFileScheme = "file://";
constexpr const char* kMailScheme = "mailto:";

// Searching backwards from position 0 can match only at the very start, so the rest of a long text
// is not scanned.
bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The path a file:// URI names; a "%" not followed by two hex digits stays as it is.
std::string pathOfFileUri(const std::string& uri) {
    std::string path;
    for (std::size_t i = std::char_traits<char>::length(kFileScheme); i < uri.size(); ++i) {
        // Both digits must lie inside the text, so a "%4" at the very end is copied as it stands.
        // For "%20" the digits give 2 * 16 + 0 = 32, a space, and i then skips them.
        if (uri[i] == '%' && i + 2 < uri.size() && hexValue(uri[i + 1]) >= 0 &&
            hexValue(uri[i + 2]) >= 0) {
            path += static_cast<char>(hexValue(uri[i + 1]) * 16 + hexValue(uri[i + 2]));
            i += 2;
        } else {
            path += uri[i];
        }
    }
    return path;
}

std::string fileMessage(const std::filesystem::path& file) {
    std::error_code error;
    // Made absolute so that the message can name the whole folder even for a relative target;
    // normalising takes out "." and ".." parts.
    const std::filesystem::path whole = std::filesystem::absolute(file, error).lexically_normal();
    const std::string name = "\"" + whole.filename().string() + "\"";
    const std::string folder = whole.parent_path().string();
    if (!std::filesystem::exists(whole, error)) {
        return "Quillory could not open the document " + name + ": it should be in the folder " +
               folder + ", but it is not there. Ask a grown-up to install Quillory again.";
    }
    return "Quillory could not open the document " + name +
           " by itself. You can open it yourself: it is in the folder " + folder + ".";
}

std::string mailMessage(const std::string& link) {
    // Anything after "?" (a subject, a body) is for the e-mail program, not for the reader.
    std::string address = link.substr(std::char_traits<char>::length(kMailScheme));
    // Without a "?" find returns npos, and substr then keeps the whole address.
    address = address.substr(0, address.find('?'));
    return "Quillory could not start an e-mail program. Write an e-mail to " + address +
           " with the e-mail program or website you always use.";
}

std::string webMessage(const std::string& address) {
    return "Quillory could not open a web browser. To see the page, open a web browser and type "
           "in this address: " +
           address;
}

} // namespace

std::string fileUri(const std::string& absolutePath) {
    static const char* kHex = "0123456789ABCDEF";
    std::string uri = "file://";
    // Unsigned, because std::isalnum must not get a negative value and the shift must give an
    // index from 0 to 15: the byte 0xC3 becomes "%C3".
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
           startsWith(target, kMailScheme) || startsWith(target, kFileScheme);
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
        // A target with some other scheme also lands here; it is taken as a relative path and
        // refused unless such a file exists.
        std::error_code error;
        const std::filesystem::path path = std::filesystem::absolute(target, error);
        if (error || !std::filesystem::exists(path, error)) {
            return false;
        }
        address = fileUri(path.lexically_normal().string());
    }
    // Zero means that the request was handed over, not that a program has shown the document.
    return SDL_OpenURL(address.c_str()) == 0;
}

std::string unopenedDocumentMessage(const std::string& target) {
    if (startsWith(target, kMailScheme)) {
        return mailMessage(target);
    }
    if (startsWith(target, "http://") || startsWith(target, "https://")) {
        return webMessage(target);
    }
    if (startsWith(target, kFileScheme)) {
        return fileMessage(pathOfFileUri(target));
    }
    return fileMessage(target);
}

void reportUnopenedDocument(const std::string& target) {
    showMessageBox("Quillory", unopenedDocumentMessage(target));
}
