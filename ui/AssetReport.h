#pragma once
// Problems with the files the program ships (atlases, icon lists, fonts) go to standard error,
// once each, with the file's path; the program carries on without what is missing.

#include <filesystem>
#include <string>

void reportAssetProblem(const std::filesystem::path& path, const std::string& problem);
