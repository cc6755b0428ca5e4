#include "platform/Folders.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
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
        std::error_code typeError;
        if (name.empty() || name[0] == '.' || !entry.is_directory(typeError)) {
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

bool readWholeFile(const fs::path& path, std::int64_t maxBytes, std::vector<std::uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        return false;
    }
    const std::streamoff size = file.tellg();
    if (size < 0 || size > maxBytes) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    file.seekg(0);
    return static_cast<bool>(file.read(reinterpret_cast<char*>(bytes.data()), size));
}

bool readFileStart(const fs::path& path, std::size_t count, std::vector<std::uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    bytes.resize(count);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return true;
}

bool replaceFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    fs::path temporary = path;
    temporary += ".writing";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    const bool closed = std::fclose(file) == 0;
    std::error_code error;
    if (!written || !closed) {
        fs::remove(temporary, error);
        return false;
    }
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}
