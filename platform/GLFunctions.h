#pragma once
// The OpenGL functions beyond version 1.1 that the program calls, loaded by GLEW once the GL
// context is current: which of them the driver offers, and whether start-up can go on.
//
// Rules:
//   - Required: the blend function with separate colour and alpha factors (OpenGL 1.4), which
//     every flush of the batch sets, and the choice of texture unit (OpenGL 1.3), with which the
//     landscape lays the road mask over the ground. Without them no frame can be drawn, so
//     start-up stops with a message.
//   - Optional: framebuffer objects with mipmap generation (OpenGL 3.0 or
//     GL_ARB_framebuffer_object), used only to paint into a track picture; the painting code
//     asks hasFramebufferObjects() and start-up never stops for them.
//   - The version and the extensions are read from the driver's own strings: GLEW's flags only
//     say that an entry point could be looked up, and some drivers hand one out for any name.

#include <string>

// The leading "major.minor" of a GL_VERSION string.
struct GLVersion {
    int major = 0;
    int minor = 0;
};
// "4.5 (Compatibility Profile) Mesa 22.3.6" gives 4.5; a null or malformed text gives 0.0.
GLVersion parseGLVersion(const char* text);

// What the driver offers, in the terms start-up decides on.
struct GLFunctionSupport {
    bool required = false;           // glBlendFuncSeparate and glActiveTexture
    bool framebufferObjects = false; // framebuffer objects and glGenerateMipmap
};
// Decides from the driver's version, whether it lists GL_ARB_framebuffer_object, and whether
// the entry points were found.
GLFunctionSupport glFunctionSupport(GLVersion version, bool framebufferExtension,
                                    bool requiredFunctionsLoaded, bool framebufferFunctionsLoaded);

// The message start-up shows (caption "ERROR") for GLEW's result and the required functions;
// empty when start-up can go on.
std::string glStartProblem(unsigned glewResult, bool requiredPresent);

// Starts GLEW on the current context and finds what the driver offers. Returns the start-up
// message when the program cannot run, empty when it can.
std::string loadGLFunctions();
// Whether framebuffer objects can be used, as the last loadGLFunctions found.
bool hasFramebufferObjects();
