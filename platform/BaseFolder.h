#pragma once
// The folder that holds Icons/, Resources/, Projects/ and RecycleBin/.

#include <filesystem>

const std::filesystem::path& baseFolder();
void setBaseFolder(const std::filesystem::path& folder);
// The folder of the running executable.
std::filesystem::path executableFolder();
