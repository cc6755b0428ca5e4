#include "platform/KeepAside.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Names tried before giving up; far more than a folder ever needs.
constexpr int kMaxKeptCopies = 1000;

std::filesystem::path keptName(const std::filesystem::path& file, const std::string& mark,
                               int copy) {
    std::string name = file.string() + mark;
    if (copy > 1) {
        name += "." + std::to_string(copy);
    }
    return name;
}

} // namespace

std::optional<std::filesystem::path> keepFileAside(const std::filesystem::path& file,
                                                   const std::string& mark) {
    for (int copy = 1; copy <= kMaxKeptCopies; ++copy) {
        const std::filesystem::path kept = keptName(file, mark, copy);
        // A second name for the same bytes: nothing is copied, so even a file nobody may read
        // is kept whole, and link() never replaces a file that is already there. A link itself
        // is kept as the link, not what it leads to.
        if (::linkat(AT_FDCWD, file.c_str(), AT_FDCWD, kept.c_str(), 0) == 0) {
            return kept;
        }
        if (errno == EEXIST) {
            continue;
        }
        // A folder, or a disk without hard links: the entry itself moves aside, which also
        // never replaces anything; the save that follows puts a new file in its place.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0) {
            return kept;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}
