/*
 * Lays out a base folder for a test from the runtime folder named by a build-time macro. Icons are
 * linked, so a change to them would reach the runtime folder, while projects are copied and can be
 * changed freely.
 */
#include "support/ProjectFixtures.h"

#include <algorithm>
#include <vector>

void linkRuntimeIcons(const std::filesystem::path& base) {
    std::filesystem::create_directory_symlink(std::filesystem::path(QUILLORY_RUNTIME_DIR) / "Icons",
                                              base / "Icons");
}

void copySampleProject(const std::filesystem::path& base, const std::string& name) {
    std::filesystem::create_directories(base / "Projects");
    // No overwrite option is given, so copying a sample onto its existing files throws.
    std::filesystem::copy(std::filesystem::path(QUILLORY_RUNTIME_DIR) / "Projects" / name,
                          base / "Projects" / name, std::filesystem::copy_options::recursive);
}

void makeFolders(const std::filesystem::path& folder, std::initializer_list<std::string> names) {
    std::filesystem::create_directories(folder);
    for (const std::string& name : names) {
        // Makes one level only, and accepts a folder that is already there.
        std::filesystem::create_directory(folder / name);
    }
}

void copySampleProjects(const std::filesystem::path& base,
                        std::initializer_list<std::string> names) {
    const std::filesystem::path samples = std::filesystem::path(QUILLORY_RUNTIME_DIR) / "Projects";
    std::filesystem::create_directories(base / "Projects");
    for (const std::string& name : names) {
        std::filesystem::copy(samples / name, base / "Projects" / name,
                              std::filesystem::copy_options::recursive);
    }
}

std::vector<std::string> folderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a folder that can't be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_directory()) {
            names.push_back(entry.path().filename().string());
        }
    }
    // Directory order is unspecified; sorting lets callers compare against a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}
