#include "platform/AtomicFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What mkostemp replaces with its letters and digits.
constexpr std::string_view kTemporaryTail = ".XXXXXX";

bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::optional<std::size_t> byteBudget;
ByteBudgetEnd budgetEnd = ByteBudgetEnd::DiskFull;

void describe(std::string* error, const std::string& what) {
    if (error != nullptr) {
        *error = what + ": " + std::strerror(errno);
    }
}

// Writes everything, retrying short writes; a test budget behaves like a disk that fills up or
// a process that dies in the middle.
bool writeAll(int descriptor, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        std::size_t chunk = size;
        if (byteBudget) {
            if (*byteBudget == 0) {
                if (budgetEnd == ByteBudgetEnd::ProcessDies) {
                    std::raise(SIGKILL);
                }
                errno = ENOSPC;
                return false;
            }
            chunk = std::min(chunk, *byteBudget);
        }
        const ssize_t written = ::write(descriptor, data, chunk);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (byteBudget) {
            *byteBudget -= static_cast<std::size_t>(written);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the rename itself survive a power cut.
void syncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

void setAtomicWriteByteBudgetForTesting(std::optional<std::size_t> bytes, ByteBudgetEnd end) {
    byteBudget = bytes;
    budgetEnd = end;
}

bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error) {
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // A hidden name beside the file; mkostemp fills in the X's.
    std::string hiddenName = path.filename().string();
    hiddenName.insert(0, 1, '.');
    hiddenName.append(kTemporaryTail);
    std::string temporary = (folder / hiddenName).string();
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        describe(error, "cannot create a file in " + folder.string());
        return false;
    }
    // mkostemp makes the file private; project files get the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(descriptor, 0666 & ~mask);

    const bool written = writeAll(descriptor, bytes.data(), bytes.size());
    if (!written) {
        describe(error, "cannot write " + path.string());
    }
    const bool synced = written && ::fsync(descriptor) == 0;
    if (written && !synced) {
        describe(error, "cannot write " + path.string() + " to the disk");
    }
    const bool closed = ::close(descriptor) == 0;
    if (synced && !closed) {
        describe(error, "cannot finish " + path.string());
    }
    if (!(written && synced && closed)) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        describe(error, "cannot replace " + path.string());
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

std::optional<std::string> atomicWriteTarget(std::string_view name) {
    const std::size_t tail = kTemporaryTail.size();
    // A dot, a name of at least one character, a dot and the six filled-in characters.
    if (name.size() < tail + 2 || name.front() != '.' || name[name.size() - tail] != '.') {
        return std::nullopt;
    }
    for (char c : name.substr(name.size() - tail + 1)) {
        if (!isLetterOrDigit(c)) {
            return std::nullopt;
        }
    }
    return std::string(name.substr(1, name.size() - tail - 1));
}
