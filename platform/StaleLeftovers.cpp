/*
 * Finds and removes what earlier runs left in a folder, and makes the staging folders that can
 * become such leftovers. Both removals share one scan, which recovers the target name from each
 * entry's temporary name, lets the caller's test accept or refuse it, and then checks type and
 * age. The scan gathers paths and ends before anything is removed, so the folder is not changed
 * while it is being listed.
 */
#include "platform/StaleLeftovers.h"

#include "platform/AtomicFile.h"
#include "platform/Folders.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Taken while the program loads, before anything is written.
const fs::file_time_type startTime = fs::file_time_type::clock::now();

// A staging folder is named as a temporary of a write of "staging" would be.
constexpr std::string_view kStagingName = "staging";

// Each entry of `folder` of the given type whose name passes `ours` and that is older than
// this run.
template <typename Ours>
std::vector<fs::path> staleEntries(const fs::path& folder, fs::file_type type, Ours ours) {
    std::vector<fs::path> stale;
    std::error_code error;
    fs::directory_iterator entry(folder, error);
    // An error ends the listing quietly; what was found up to then is still returned.
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        std::error_code entryError;
        const std::optional<std::string> target =
            atomicWriteTarget(entry->path().filename().string());
        if (!target || !ours(*target) || entry->symlink_status(entryError).type() != type) {
            continue;
        }
        const fs::file_time_type changed = fs::last_write_time(entry->path(), entryError);
        // Strictly older: an entry changed at the very start time, or whose time cannot be read,
        // stays.
        if (!entryError && changed < startTime) {
            stale.push_back(entry->path());
        }
    }
    return stale;
}

} // namespace

fs::file_time_type processStartTime() {
    return startTime;
}

std::optional<fs::path> makeStagingFolder(const fs::path& folder) {
    // mkdtemp writes the name it chose over the six X's, so this must be a writable string, and
    // afterwards it holds the real path.
    std::string pattern = (folder / ("." + std::string(kStagingName) + ".XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return std::nullopt;
    }
    return fs::path(pattern);
}

int removeStaleTemporaries(const fs::path& folder, std::span<const std::string_view> targets) {
    const auto ours = [targets](const std::string& target) {
        return std::find(targets.begin(), targets.end(), target) != targets.end();
    };
    int removed = 0;
    for (const fs::path& path : staleEntries(folder, fs::file_type::regular, ours)) {
        std::error_code error;
        // An entry that cannot be removed is not counted and does not stop the others.
        removed += fs::remove(path, error) ? 1 : 0;
    }
    return removed;
}

int removeStaleStagingFolders(const fs::path& folder) {
    const auto ours = [](const std::string& target) { return target == kStagingName; };
    int removed = 0;
    for (const fs::path& path : staleEntries(folder, fs::file_type::directory, ours)) {
        removed += removeFolderTree(path) ? 1 : 0;
    }
    return removed;
}
