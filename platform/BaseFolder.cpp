#include "platform/BaseFolder.h"

#include <system_error>

namespace {
std::filesystem::path& storedBaseFolder() {
    static std::filesystem::path folder;
    return folder;
}
} // namespace

const std::filesystem::path& baseFolder() {
    return storedBaseFolder();
}

void setBaseFolder(const std::filesystem::path& folder) {
    storedBaseFolder() = folder;
}

std::filesystem::path executableFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::filesystem::current_path(error);
    }
    return executable.parent_path();
}
