#pragma once
// Runs the real program with scripted input, for the end-to-end tests.

#include "gfx/PictureFiles.h"

#include <filesystem>
#include <string>
#include <vector>

struct QuilloryRun {
    int exitCode = -1;
    std::string errors; // what the program wrote to standard error (its message boxes too)
};

// Writes `script` to a file in `folder` and runs quillory on it with `folder` as the base
// folder and every frame `fixedDt` seconds long; `environment` adds NAME=VALUE settings. A run
// that fails shows its standard error in the test's output.
QuilloryRun runQuilloryScript(const std::filesystem::path& folder, const std::string& script,
                              double fixedDt = 0.02,
                              const std::vector<std::string>& environment = {});

// A screenshot written by a script, decoded top row first.
DecodedPicture loadScreenshot(const std::filesystem::path& path);

// RGBA of the window pixel at the top-left of a logical unit of a screenshot.
struct ScreenshotPixel {
    int r, g, b;
};
ScreenshotPixel logicalPixel(const DecodedPicture& shot, int x, int y);

// Where a test keeps pictures for people to look at: QUILLORY_TEST_OUTPUT_DIR/<folder>.
std::filesystem::path testOutputFolder(const std::string& folder);
