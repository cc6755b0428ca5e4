// Start-up loads the GL functions beyond 1.1: it stops with a message when GLEW cannot start or
// the blend function with separate alpha factors is missing, and goes on without framebuffer
// objects, which only painting needs and asks for.

#include "platform/GLFunctions.h"
#include "support/GLTestContext.h"
#include "support/ProjectFixtures.h"
#include "support/RunQuillory.h"
#include "support/TempFolder.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace {

struct VersionCase {
    const char* text;
    int major;
    int minor;
};

struct SupportCase {
    GLVersion version;
    bool framebufferExtension;
    bool entryPointsLoaded; // every function of the case was found
    bool required;
    bool framebufferObjects;
};

struct ProblemCase {
    unsigned glewResult;
    bool requiredPresent;
    const char* message; // empty when start-up goes on
};

} // namespace

TEST(GLFunctions, AVersionStringGivesItsLeadingMajorAndMinor) {
    const VersionCase cases[] = {
        {"4.5 (Compatibility Profile) Mesa 22.3.6", 4, 5},
        {"2.1 Mesa 22.3.6", 2, 1},
        {"1.4.0 - Build 8.14", 1, 4},
        {"OpenGL ES 3.2 Mesa", 0, 0},
        {"3", 0, 0},
        {"", 0, 0},
        {nullptr, 0, 0},
    };
    for (const VersionCase& row : cases) {
        const GLVersion version = parseGLVersion(row.text);
        EXPECT_EQ(version.major, row.major) << (row.text ? row.text : "null");
        EXPECT_EQ(version.minor, row.minor) << (row.text ? row.text : "null");
    }
}

TEST(GLFunctions, SupportFollowsTheDriversVersionAndExtensionsAndTheEntryPoints) {
    const SupportCase cases[] = {
        {{1, 3}, false, true, false, false}, // before separate blend factors
        {{1, 4}, false, true, true, false},
        {{2, 1}, false, true, true, false},  // an old card: draws, cannot paint
        {{2, 1}, true, true, true, true},    // framebuffer objects as an extension
        {{3, 0}, false, true, true, true},   // framebuffer objects in the core
        {{4, 5}, true, false, false, false}, // the driver named them but gave no entry points
    };
    for (const SupportCase& row : cases) {
        SCOPED_TRACE(testing::Message()
                     << row.version.major << "." << row.version.minor
                     << (row.framebufferExtension ? " with" : " without") << " the extension");
        const GLFunctionSupport found = glFunctionSupport(
            row.version, row.framebufferExtension, row.entryPointsLoaded, row.entryPointsLoaded);
        EXPECT_EQ(found.required, row.required);
        EXPECT_EQ(found.framebufferObjects, row.framebufferObjects);
    }
}

TEST(GLFunctions, StartUpStopsWithAMessageOnlyWhenGlewFailsOrARequiredFunctionIsMissing) {
    const ProblemCase cases[] = {
        {GLEW_OK, true, ""},
        // A context made through EGL leaves GLEW without a GLX display, after loading GL.
        {GLEW_ERROR_NO_GLX_DISPLAY, true, ""},
        {GLEW_ERROR_NO_GL_VERSION, true,
         "Unable to load the OpenGL functions (Missing GL version)"},
        {GLEW_ERROR_GL_VERSION_10_ONLY, false,
         "Unable to load the OpenGL functions (GL 1.1 and up are not supported)"},
        {GLEW_OK, false,
         "Unable to find OpenGL 1.4 (glBlendFuncSeparate and glActiveTexture); please update the "
         "graphics driver"},
    };
    for (const ProblemCase& row : cases) {
        EXPECT_EQ(glStartProblem(row.glewResult, row.requiredPresent), row.message)
            << "GLEW result " << row.glewResult;
    }
}

TEST(GLFunctions, TheTestDriverHasEverythingTheProgramCanUse) {
    ensureGLContext();
    EXPECT_EQ(loadGLFunctions(), "");
    EXPECT_TRUE(hasFramebufferObjects());
}

TEST(GLFunctions, ADriverWithoutFramebufferObjectsStillStartsTheProgram) {
    TempFolder base;
    linkRuntimeIcons(base.path());
    QuilloryLaunch launch;
    launch.baseFolder = base.path();
    launch.environment = {"XDG_CONFIG_HOME=" + (base.path() / "config").string(),
                          "MESA_GL_VERSION_OVERRIDE=2.1",
                          "MESA_EXTENSION_OVERRIDE=-GL_ARB_framebuffer_object"};
    const QuilloryRun run = runQuilloryScript(base.path(), "wait 2\n", launch);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors.find("ERROR"), std::string::npos) << run.errors;
}
