/*
 * Decides whether framebuffer objects can be used by combining what the driver claims with what
 * GLEW loaded. Either a version of 3.0 or more or the extension is enough as a claim, but each of
 * the six entry points must be present too.
 */
#include "platform/FramebufferQuery.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstring>

namespace {

// GL_VERSION begins with "major.minor"; 3.0 brought framebuffer objects into the core.
bool versionAtLeast3(const char* version) {
    int major = 0;
    int minor = 0;
    return version != nullptr && std::sscanf(version, "%d.%d", &major, &minor) == 2 && major >= 3;
}

// Whether the space-separated extension list names `name` as a whole word.
bool listsExtension(const char* extensions, const char* name) {
    if (extensions == nullptr) {
        return false;
    }
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at != nullptr;
         at = std::strstr(at + length, name)) {
        // The start of the list is tested first, so at[-1] is never read before it. A longer name
        // such as "GL_ARB_framebuffer_object_x" fails `ends`, and the search goes on behind it.
        const bool starts = at == extensions || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

} // namespace

bool framebufferObjectsUsable() {
    // The extension list is asked for only when the version falls short, as with "2.1".
    const bool offered = versionAtLeast3(reinterpret_cast<const char*>(glGetString(GL_VERSION))) ||
                         listsExtension(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)),
                                        "GL_ARB_framebuffer_object");
    return offered && glGenFramebuffers != nullptr && glDeleteFramebuffers != nullptr &&
           glBindFramebuffer != nullptr && glFramebufferTexture2D != nullptr &&
           glCheckFramebufferStatus != nullptr && glGenerateMipmap != nullptr;
}
