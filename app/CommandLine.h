#pragma once
// The options Quillory is started with.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct CommandLineOptions {
    std::filesystem::path baseFolder;            // Icons/, Projects/ and RecycleBin/ live here
    std::optional<std::filesystem::path> script; // scripted input, one command a frame
    std::optional<double> fixedDt;               // every frame gets this dt, with no pause
    bool hiddenWindow = false;                   // for benchmarks: draw without showing
};

struct CommandLineResult {
    std::optional<CommandLineOptions> options; // empty when the command line is wrong
    std::string error;                         // what is wrong, for the user
};

// Parses the arguments after the program name. `executableFolder` is the default base folder;
// the single argument "StartedFromVisualStudio" makes it the parent of the current folder.
CommandLineResult parseCommandLine(const std::vector<std::string>& arguments,
                                   const std::filesystem::path& executableFolder);

extern const char* const kUsage;
