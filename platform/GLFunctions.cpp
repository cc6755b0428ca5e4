#include "platform/GLFunctions.h"

#include <GL/glew.h>

#include <cstdio>

namespace {

constexpr GLVersion kSeparateBlendVersion{1, 4};
constexpr GLVersion kFramebufferVersion{3, 0};

GLFunctionSupport support; // what the last loadGLFunctions found

bool atLeast(GLVersion version, GLVersion wanted) {
    return version.major > wanted.major ||
           (version.major == wanted.major && version.minor >= wanted.minor);
}

} // namespace

GLVersion parseGLVersion(const char* text) {
    GLVersion version;
    if (text == nullptr || std::sscanf(text, "%d.%d", &version.major, &version.minor) != 2 ||
        version.major < 0 || version.minor < 0) {
        return {};
    }
    return version;
}

GLFunctionSupport glFunctionSupport(GLVersion version, bool framebufferExtension,
                                    bool requiredFunctionsLoaded, bool framebufferFunctionsLoaded) {
    GLFunctionSupport found;
    found.required = atLeast(version, kSeparateBlendVersion) && requiredFunctionsLoaded;
    found.framebufferObjects = (atLeast(version, kFramebufferVersion) || framebufferExtension) &&
                               framebufferFunctionsLoaded;
    return found;
}

std::string glStartProblem(unsigned glewResult, bool requiredPresent) {
    // The program uses none of GLX's own extensions: a context made through EGL (as on Wayland)
    // leaves GLEW without a GLX display only after it has loaded every GL function.
    if (glewResult != GLEW_OK && glewResult != GLEW_ERROR_NO_GLX_DISPLAY) {
        return std::string("Unable to load the OpenGL functions (") +
               reinterpret_cast<const char*>(glewGetErrorString(glewResult)) + ")";
    }
    if (!requiredPresent) {
        return "Unable to find OpenGL 1.4 (glBlendFuncSeparate and glActiveTexture); please update "
               "the graphics driver";
    }
    return {};
}

std::string loadGLFunctions() {
    // Look every entry point up, whatever GLEW would guess from the version; the checks below
    // decide what may be used.
    glewExperimental = GL_TRUE;
    const GLenum result = glewInit();
    const GLVersion version =
        parseGLVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    const bool framebufferFunctions =
        glGenFramebuffers != nullptr && glDeleteFramebuffers != nullptr &&
        glBindFramebuffer != nullptr && glFramebufferTexture2D != nullptr &&
        glCheckFramebufferStatus != nullptr && glGenerateMipmap != nullptr;
    support = glFunctionSupport(version, glewGetExtension("GL_ARB_framebuffer_object") == GL_TRUE,
                                glBlendFuncSeparate != nullptr && glActiveTexture != nullptr,
                                framebufferFunctions);
    return glStartProblem(result, support.required);
}

bool hasFramebufferObjects() {
    return support.framebufferObjects;
}
