#pragma once
// Runs another program directly (no shell) and collects what it prints.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ProgramResult {
    bool started = false; // false when the program could not be started
    int exitCode = -1;    // the exit status; -1 when it ended on a signal
    std::string output;   // everything it wrote to standard output
};

// Runs argv[0] (a path, or a name found on PATH) with the arguments as given, and waits for it to
// end. Its standard error goes to `errorFile` (made or emptied), or is discarded when that is
// empty.
ProgramResult runProgram(const std::vector<std::string>& argv,
                         const std::filesystem::path& errorFile = {});
// The full path of a program found on PATH, if any.
std::optional<std::filesystem::path> findProgram(const std::string& name);
