/*
 * Brings the program up step by step, and returns an exit code at the first step that cannot be
 * passed. Command line options feed the script, the folders and the settings; the settings then
 * choose the window mode and the kiosk state of the frame loop. Objects that must last for the
 * whole run are locals of runQuillory, so their order of declaration is also, reversed, the order
 * in which they end. Changing that order changes what is still alive during shutdown.
 */
#include "app/Startup.h"

#include "app/FrameLoop.h"
#include "app/GApplication.h"
#include "app/ProgramSettings.h"
#include "app/SettingsFile.h"
#include "app/UserFolder.h"
#include "gfx/PictureFiles.h"
#include "gfx/PictureScratch.h"
#include "platform/BaseFolder.h"
#include "platform/MessageBox.h"
#include "platform/OpenDocument.h"
#include "platform/PlatformWindow.h"
#include "platform/ProgramFolders.h"
#include "platform/XdgFolders.h"
#include "ui/PointerModel.h"
#include "ui/QuadBatch.h"
#include "ui/ScreenMetrics.h"

#include <GL/glew.h>

#include <cstdio>

namespace {

constexpr const char* kWindowTitle = "Quillory 0v01";
constexpr int kWindowWidth = 1920;
constexpr int kWindowHeight = 1080;
constexpr const char* kCaption = "Quillory";

// The settings files, then the command line, which can only switch full screen and the kiosk
// on. Every line of the files that is ignored is said on standard error, for the teacher.
ProgramSettings startupSettings(const CommandLineOptions& options) {
    std::vector<std::filesystem::path> files;
    const std::optional<std::filesystem::path> config = xdgConfigHome();
    if (config) {
        files.push_back(*config / kUserSettingsFile);
    }
    // Added last, because the earlier file wins. Without a configuration folder this is the only
    // file, and writtenTo stays empty.
    files.push_back(kSystemSettingsFile);
    SettingsReading reading = readSettingsFiles(files);
    for (const std::string& message : reading.messages) {
        std::fprintf(stderr, "quillory: %s\n", message.c_str());
    }
    ProgramSettings& settings = reading.settings;
    // A child's choices go into the user's own file, which wins over the computer's.
    if (config) {
        settings.writtenTo = *config / kUserSettingsFile;
    }
    settings.fullScreen = settings.fullScreen || options.fullScreen;
    settings.kiosk = settings.kiosk || options.kiosk;
    return settings;
}

WindowMode windowMode(const CommandLineOptions& options, const ProgramSettings& settings) {
    // Hidden comes first, so it holds even when a settings file asks for full screen or the kiosk.
    // The kiosk covers the screen even if fullScreen is false.
    if (options.hiddenWindow) {
        return WindowMode::Hidden;
    }
    return settings.fullScreen || settings.kiosk ? WindowMode::FullScreen : WindowMode::Framed;
}

// The two folders, with the reason shown when the program cannot work with them.
std::optional<ProgramFolders> startupFolders(const CommandLineOptions& options) {
    // Finding the folders and reading the data folder are separate tests, each with its own
    // message; either failure gives an empty result and exit code 1.
    const std::optional<ProgramFolders> folders =
        locateProgramFolders(options.baseFolder, executableFolder());
    if (!folders) {
        showMessageBox(kCaption, "Quillory cannot find your home folder, so it has nowhere to "
                                 "keep your projects.");
        return std::nullopt;
    }
    if (!dataFolderReadable(folders->data)) {
        showMessageBox(kCaption, "Quillory cannot read its pictures in the folder " +
                                     folders->data.string() +
                                     ". Please ask the person who looks after this computer to "
                                     "install Quillory again.");
        return std::nullopt;
    }
    return folders;
}

} // namespace

int runQuillory(const CommandLineOptions& options) {
    std::optional<ScriptPlayer> script;
    // The script is loaded before anything can show a message box, so that the switch to standard
    // error below already covers the folder checks.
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

    const std::optional<ProgramFolders> folders = startupFolders(options);
    if (!folders) {
        return 1;
    }
    setProgramFolders(folders->data, folders->user);
    // This copy serves the window mode and the frame loop; a photo choice made later changes the
    // stored settings, not this one.
    const ProgramSettings settings = startupSettings(options);
    setProgramSettings(settings);
    refuseOpeningDocuments(settings.kiosk);

    // Held until the program ends.
    UserFolder userFolder;
    // Taken before the window opens, so a second copy ends without showing one. Declared before
    // the window and the application, it ends after both, and the lock outlasts them.
    const UserFolder::State userState = userFolder.open(*folders);
    if (userState == UserFolder::State::InUse) {
        showMessageBox(kCaption, "Quillory is already open. Please use the Quillory window that "
                                 "is open already.");
        return 1;
    }

    screenMetrics().pixelDoubling = true;

    PlatformWindow window;
    if (!window.open(kWindowTitle, kWindowWidth, kWindowHeight, windowMode(options, settings))) {
        return 1;
    }
    // Not a reason to stop: after the message the start goes on, with projects that can be viewed.
    if (userState == UserFolder::State::ReadOnly) {
        showMessageBox(kCaption, "Quillory cannot save in the folder " + folders->user.string() +
                                     ", so new work will not be kept. Your projects can still "
                                     "be looked at. Please ask the person who looks after this "
                                     "computer to make room there.");
    }

    pointers().reset();
    // The results of these two calls are not used; they set up the batch and scratch areas now
    // that the window is open, before the application is made.
    quadBatch();
    pictureScratch();
    glDisable(GL_DEPTH_TEST);
    // Starts at 0 because a failed query leaves the variable untouched; the JPEG limit then stays
    // as it was.
    GLint maxTextureSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSide);
    if (maxTextureSide > 0) {
        setJpegSideLimit(maxTextureSide);
    }

    // Ends before the window: its textures go while their GL context is still there.
    GApplication application;

    int width = 0;
    int height = 0;
    // The real size is asked for, as a full-screen window need not have the 1920 by 1080 requested
    // above.
    window.clientSize(width, height);
    application.layout(0, 0, width, height);

    // Without a script the optional is empty, and the loop gets no player.
    FrameLoop loop(window, application, options.fixedDt, std::move(script), settings.kiosk);
    return loop.run();
}
