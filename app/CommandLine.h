#pragma once
// The options Quillory is started with.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct CommandLineOptions {
    // One folder for Icons/, Resources/, Projects/ and RecycleBin/; without it the program finds
    // its folders itself (ProgramFolders.h).
    std::optional<std::filesystem::path> baseFolder;
    std::optional<std::filesystem::path> script; // scripted input, one command a frame
    std::optional<double> fixedDt;               // every frame gets this dt, with no pause
    bool hiddenWindow = false;                   // for benchmarks: draw without showing
    bool fullScreen = false;                     // start full screen (also a setting)
    bool kiosk = false; // full screen with nothing that leaves the program (also a setting)
};

// What the command line asks for.
enum class CommandLineRequest {
    Run,         // start the program with the options
    ShowHelp,    // print the usage and end
    ShowVersion, // print the version and end
};

struct CommandLineResult {
    std::optional<CommandLineOptions> options; // empty when the command line is wrong
    std::string error;                         // what is wrong, for the user
    CommandLineRequest request = CommandLineRequest::Run;
};

// Parses the arguments after the program name. The single argument "StartedFromVisualStudio"
// makes the parent of the current folder the base folder. --help and --version win over
// everything after them.
CommandLineResult parseCommandLine(const std::vector<std::string>& arguments);

extern const char* const kUsage;
// What --version prints: "quillory 0.1" and a new line.
extern const char* const kVersionText;
