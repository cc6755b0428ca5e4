#pragma once
// Base folders for the tests that build the application: the shipped Icons/ linked in, and
// project folders made by name.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

// Links QUILLORY_RUNTIME_DIR/Icons into `base`, so that atlases, fonts and cursors load.
void linkRuntimeIcons(const std::filesystem::path& base);
// Copies the shipped sample project `name` (QUILLORY_RUNTIME_DIR/Projects/<name>) into
// base/Projects, as it ships.
void copySampleProject(const std::filesystem::path& base, const std::string& name);
// Makes each named folder (empty) inside `folder`, creating `folder` when needed.
void makeFolders(const std::filesystem::path& folder, std::initializer_list<std::string> names);
// Copies the named sample projects of the built runtime folder into `base`/Projects.
void copySampleProjects(const std::filesystem::path& base,
                        std::initializer_list<std::string> names);
// The names of the folders directly inside `folder`, sorted; empty when it is missing.
std::vector<std::string> folderNames(const std::filesystem::path& folder);
