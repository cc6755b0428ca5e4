#pragma once
// Runs the real program with scripted input, for the end-to-end tests.

#include "gfx/PictureFiles.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct QuilloryRun {
    int exitCode = -1;
    std::string errors; // what the program wrote to standard error (its message boxes too)
};

// How a run starts the program, beyond its script.
struct QuilloryLaunch {
    std::filesystem::path executable = QUILLORY_EXECUTABLE; // an installed copy, for example
    // --base-folder; without it the program finds its folders as an installed program does.
    std::optional<std::filesystem::path> baseFolder;
    std::vector<std::string> options;     // more options, such as "--kiosk"
    std::vector<std::string> environment; // NAME=value, for HOME and the XDG folders
    std::vector<std::string> wrapper;     // a program the run goes through ("unshare", "-U")
};

// Writes `script` to a file in `folder` and runs quillory on it with `folder` as the base
// folder (and the settings of folder/config, never the user's own) and every frame `fixedDt`
// seconds long. A run that fails shows its standard error in the test's output.
QuilloryRun runQuilloryScript(const std::filesystem::path& folder, const std::string& script,
                              double fixedDt = 0.02);
// The same, started as `launch` says; the script and the standard error go into `folder`.
QuilloryRun runQuilloryScript(const std::filesystem::path& folder, const std::string& script,
                              const QuilloryLaunch& launch, double fixedDt = 0.02);

// How to start the program so that the permissions of folders hold for it: as it is, or, when
// the tests run as root (who may write anywhere), in a user namespace of its own, where it
// keeps root's files only by their owner's permission bits. Nothing when neither is possible.
std::optional<std::vector<std::string>> unprivilegedWrapper();

// HOME and the XDG folders inside `root` (home/, data/, config/, cache/), so that a run keeps
// its work, its settings and the graphics driver's cache there.
std::vector<std::string> temporaryHome(const std::filesystem::path& root);

// A screenshot written by a script, decoded top row first.
DecodedPicture loadScreenshot(const std::filesystem::path& path);

// RGBA of the window pixel at the top-left of a logical unit of a screenshot.
struct ScreenshotPixel {
    int r, g, b;
};
ScreenshotPixel logicalPixel(const DecodedPicture& shot, int x, int y);
// How many logical pixels of the rectangle (right and bottom excluded) differ clearly (by more
// than 30 over the three channels) between two screenshots.
int changedPixels(const DecodedPicture& a, const DecodedPicture& b, int left, int top, int right,
                  int bottom);

// Where a test keeps pictures for people to look at: QUILLORY_TEST_OUTPUT_DIR/<folder>.
std::filesystem::path testOutputFolder(const std::string& folder);
