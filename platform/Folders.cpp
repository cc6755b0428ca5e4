#include "platform/Folders.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

std::vector<std::string> listSubfolders(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
        return names;
    }
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        // A link may lead out of the folder; what it leads to is not ours to list or move.
        std::error_code typeError;
        if (name.empty() || name[0] == '.' || entry.is_symlink(typeError) ||
            !entry.is_directory(typeError)) {
            continue;
        }
        names.push_back(name);
    }
    // The system gives no order of its own; by name, dated folders list oldest first.
    std::sort(names.begin(), names.end());
    return names;
}

bool isFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool createFolder(const fs::path& path) {
    std::error_code error;
    return fs::create_directory(path, error) && !error;
}

bool ensureFolder(const fs::path& path) {
    std::error_code error;
    fs::create_directories(path, error);
    return isFolder(path);
}

bool moveFolder(const fs::path& from, const fs::path& to) {
    std::error_code error;
    // rename() would quietly replace an empty folder at the destination.
    if (fs::exists(to, error) || !isFolder(from)) {
        return false;
    }
    fs::rename(from, to, error);
    return !error;
}

bool removeFolderTree(const fs::path& path) {
    std::error_code error;
    fs::remove_all(path, error);
    return !error;
}
