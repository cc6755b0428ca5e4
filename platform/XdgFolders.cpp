/*
 * Works out the user's home, data, settings and pictures folders from the environment, the account
 * database and the text of user-dirs.dirs. Each lookup tries its sources in order and passes on to
 * the next when one gives no usable absolute path. The data and settings folders are returned
 * without a look at the disk, while a named or default pictures folder must exist to be chosen.
 */
#include "platform/XdgFolders.h"

#include "platform/FileReading.h"

#include <cstdint>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Null, empty and relative texts all count as not given; a relative one would depend on the
// current directory.
std::optional<fs::path> absolutePath(const char* text) {
    if (text == nullptr || text[0] != '/') {
        return std::nullopt;
    }
    return fs::path(text);
}

std::optional<fs::path> accountHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an account entry is not an error: the call returns 0 and leaves `found` null,
    // so both are tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr) {
        return std::nullopt;
    }
    // pw_dir points into `buffer`, so its text is copied into a path before the buffer goes.
    return absolutePath(found->pw_dir);
}

// user-dirs.dirs is a few lines; anything much larger is not one.
constexpr std::uintmax_t kMaxUserDirsBytes = 64 * 1024;

std::string_view trimmedStart(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text;
}

bool isFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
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

std::optional<fs::path> picturesFolderIn(std::string_view userDirs, const fs::path& home) {
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
    constexpr std::string_view kHome = "$HOME";
    std::optional<fs::path> found;
    while (!userDirs.empty()) {
        const std::size_t end = userDirs.find('\n');
        // Without a newline `end` is npos, and substr then takes the whole rest, so an unfinished
        // last line is read too.
        std::string_view line = trimmedStart(userDirs.substr(0, end));
        userDirs.remove_prefix(end == std::string_view::npos ? userDirs.size() : end + 1);
        if (!line.starts_with(kKey)) {
            continue;
        }
        line.remove_prefix(kKey.size());
        const std::size_t quote = line.find('"');
        if (quote == std::string_view::npos) {
            continue;
        }
        const std::string_view value = line.substr(0, quote);
        // The slash matters: "$HOMEWORK/x" is neither form and leaves an earlier find in place.
        if (value == kHome || value.starts_with("$HOME/")) {
            std::string_view below = value.substr(kHome.size());
            // Leading slashes must go, because joining a path with an absolute one drops the left
            // side. "$HOME/Pictures" leaves "/Pictures", then "Pictures", which lands below home;
            // "$HOME" alone leaves nothing to add.
            while (below.starts_with('/')) {
                below.remove_prefix(1);
            }
            found = home / below;
        } else if (value.starts_with('/')) {
            found = fs::path(value);
        }
    }
    return found;
}

std::optional<fs::path> picturesFolder() {
    const std::optional<fs::path> home = homeFolder();
    if (!home) {
        return std::nullopt;
    }
    if (const std::optional<fs::path> config = xdgConfigHome()) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (readWholeFile(*config / "user-dirs.dirs", kMaxUserDirsBytes, bytes, error)) {
            const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            // The view is only valid while `bytes` lives; the path returned holds its own copy of
            // the text.
            if (const std::optional<fs::path> named = picturesFolderIn(text, *home);
                named && isFolder(*named)) {
                return named;
            }
        }
    }
    if (isFolder(*home / "Pictures")) {
        return *home / "Pictures";
    }
    return home;
}
