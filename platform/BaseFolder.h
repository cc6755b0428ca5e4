#pragma once
// The two folders the program works in.
//
//   - dataFolder(): what the program only reads: Icons/, Resources/ and the sample projects in
//     Projects/. An installed program finds it in the installation (<prefix>/share/quillory).
//   - baseFolder(): the user's own work: Projects/ and RecycleBin/. An installed program keeps
//     it in the user's data folder (~/.local/share/quillory).
//
// Run from its build folder, or given --base-folder, the program uses one folder for both.

#include <filesystem>

const std::filesystem::path& baseFolder();
const std::filesystem::path& dataFolder();
// One folder for everything, as --base-folder gives.
void setBaseFolder(const std::filesystem::path& folder);
// The installed arrangement: read-only data apart from the user's work.
void setProgramFolders(const std::filesystem::path& data, const std::filesystem::path& user);
// The folder of the running executable.
std::filesystem::path executableFolder();
