#include "app/Startup.h"

#include "app/FrameLoop.h"
#include "app/GApplication.h"
#include "gfx/PictureFiles.h"
#include "gfx/PictureScratch.h"
#include "platform/BaseFolder.h"
#include "platform/MessageBox.h"
#include "platform/PlatformWindow.h"
#include "ui/PointerModel.h"
#include "ui/QuadBatch.h"
#include "ui/ScreenMetrics.h"

#include <GL/glew.h>

#include <cstdio>

namespace {
constexpr const char* kWindowTitle = "Quillory 0v01";
constexpr int kWindowWidth = 1920;
constexpr int kWindowHeight = 1080;
} // namespace

int runQuillory(const CommandLineOptions& options) {
    setBaseFolder(options.baseFolder);
    std::optional<ScriptPlayer> script;
    if (options.script) {
        ScriptParseResult parsed = loadInputScript(*options.script);
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "quillory: %s: %s\n", options.script->c_str(),
                         parsed.error.c_str());
            return 2;
        }
        script.emplace(std::move(parsed.commands));
        // Nobody is there to press OK.
        setMessageBoxesToStandardError(true);
    }

    screenMetrics().pixelDoubling = true;

    PlatformWindow window;
    if (!window.open(kWindowTitle, kWindowWidth, kWindowHeight, options.hiddenWindow)) {
        return 1;
    }

    pointers().reset();
    quadBatch();
    pictureScratch();
    glDisable(GL_DEPTH_TEST);
    GLint maxTextureSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSide);
    if (maxTextureSide > 0) {
        setJpegSideLimit(maxTextureSide);
    }

    // Ends before the window: its textures go while their GL context is still there.
    GApplication application;

    int width = 0;
    int height = 0;
    window.clientSize(width, height);
    application.layout(0, 0, width, height);

    FrameLoop loop(window, application, options.fixedDt, std::move(script));
    return loop.run();
}
