#include "platform/XdgFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> absolutePath(const char* text) {
    if (text == nullptr || text[0] != '/') {
        return std::nullopt;
    }
    return fs::path(text);
}

std::optional<fs::path> accountHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr) {
        return std::nullopt;
    }
    return absolutePath(found->pw_dir);
}

} // namespace

std::optional<fs::path> homeFolder() {
    if (std::optional<fs::path> home = absolutePath(std::getenv("HOME"))) {
        return home;
    }
    return accountHome();
}

std::optional<fs::path> xdgFolder(const char* value, const std::optional<fs::path>& home,
                                  const char* underHome) {
    if (std::optional<fs::path> folder = absolutePath(value)) {
        return folder;
    }
    if (!home) {
        return std::nullopt;
    }
    return *home / underHome;
}

std::optional<fs::path> xdgDataHome() {
    return xdgFolder(std::getenv("XDG_DATA_HOME"), homeFolder(), ".local/share");
}

std::optional<fs::path> xdgConfigHome() {
    return xdgFolder(std::getenv("XDG_CONFIG_HOME"), homeFolder(), ".config");
}
