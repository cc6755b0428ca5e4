#pragma once
// Runs the atlas builder on one atlas folder, for the builder's tests.

#include <filesystem>
#include <string>

struct BuilderRun {
    int exitCode = -1;    // -1 when it could not be started or ended on a signal
    std::string messages; // everything it printed
};

BuilderRun runAtlasBuilder(const std::filesystem::path& atlasFolder,
                           const std::filesystem::path& outputFolder);
