#include "platform/FileReading.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor when the read is over, whichever way it ends.
class OpenFile {
public:
    explicit OpenFile(int descriptor) : descriptor(descriptor) {}
    ~OpenFile() {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    const int descriptor;
};

// Opens a plain file without waiting on it (a pipe would block the open itself) and gives its
// size; -1 with a reason otherwise.
int openPlainFile(const std::filesystem::path& path, Links links, std::uintmax_t& size,
                  std::string& error) {
    const int flags =
        O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const int descriptor = ::open(path.c_str(), flags);
    if (descriptor < 0) {
        if (errno == ENOENT) {
            error = "is missing";
        } else if (errno == ELOOP) {
            error = "is a link, which is not followed";
        } else {
            error = std::string("cannot be opened: ") + std::strerror(errno);
        }
        return -1;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        error = "is not a plain file";
        return -1;
    }
    size = static_cast<std::uintmax_t>(info.st_size);
    return descriptor;
}

// Reads up to bytes.size() bytes; the vector is cut to what the file really held.
bool readInto(int descriptor, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(descriptor, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = std::string("cannot be read: ") + std::strerror(errno);
            return false;
        }
        if (got == 0) {
            break; // the file got shorter since it was measured
        }
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return true;
}

} // namespace

bool readWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                   std::vector<std::uint8_t>& bytes, std::string& error, Links links) {
    std::uintmax_t size = 0;
    const OpenFile file(openPlainFile(path, links, size, error));
    if (file.descriptor < 0) {
        return false;
    }
    if (size > maxBytes) {
        error = "is too large (" + std::to_string(size) + " bytes)";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    return readInto(file.descriptor, bytes, error);
}

bool readFileStart(const std::filesystem::path& path, std::size_t count,
                   std::vector<std::uint8_t>& bytes, std::string& error, Links links) {
    std::uintmax_t size = 0;
    const OpenFile file(openPlainFile(path, links, size, error));
    if (file.descriptor < 0) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(size, count)));
    return readInto(file.descriptor, bytes, error);
}
