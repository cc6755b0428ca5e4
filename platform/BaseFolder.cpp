/*
 * Keeps one shared pair of folder paths, both empty until a setter runs. The getters return
 * references into that pair, so a later set changes what a reference taken earlier shows.
 */
#include "platform/BaseFolder.h"

#include <system_error>

namespace {

struct Folders {
    std::filesystem::path data;
    std::filesystem::path user;
};

Folders& storedFolders() {
    static Folders folders;
    return folders;
}

} // namespace

const std::filesystem::path& baseFolder() {
    return storedFolders().user;
}

const std::filesystem::path& dataFolder() {
    return storedFolders().data;
}

void setBaseFolder(const std::filesystem::path& folder) {
    setProgramFolders(folder, folder);
}

void setProgramFolders(const std::filesystem::path& data, const std::filesystem::path& user) {
    storedFolders() = {data, user};
}

std::filesystem::path executableFolder() {
    std::error_code error;
    // /proc/self/exe links to the running program; when it cannot be read, the current directory
    // stands in.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::filesystem::current_path(error);
    }
    return executable.parent_path();
}
