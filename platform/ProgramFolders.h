#pragma once
// Finding the program's two folders at start-up (BaseFolder.h says what each holds):
//
//   1. --base-folder DIR: DIR serves for both.
//   2. An executable that sits beside Icons/ (the build folder, or an unpacked copy): its own
//      folder serves for both, as it always has.
//   3. Otherwise the program is installed: its data lie in <prefix>/share/quillory, found from
//      the executable's place in <prefix>/bin (so a staged installation works where it lies),
//      and the user's work in $XDG_DATA_HOME/quillory.

#include <filesystem>
#include <optional>

struct ProgramFolders {
    std::filesystem::path data; // Icons/, Resources/, the sample projects
    std::filesystem::path user; // Projects/, RecycleBin/, the lock file
    bool installed = false;     // the two differ; the user's folder is offered the samples
};

// Nothing when the program is installed and the user has no home folder to keep work in.
std::optional<ProgramFolders>
locateProgramFolders(const std::optional<std::filesystem::path>& baseFolderOption,
                     const std::filesystem::path& executableFolder);

// The installation's data folder for an executable in `executableFolder`.
std::filesystem::path installedDataFolder(const std::filesystem::path& executableFolder);

// True when the data folder's Icons/ can be listed: without its pictures the program has
// nothing to show.
bool dataFolderReadable(const std::filesystem::path& data);
