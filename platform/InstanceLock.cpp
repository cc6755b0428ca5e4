#include "platform/InstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::~InstanceLock() {
    if (descriptor >= 0) {
        ::close(descriptor);
    }
}

InstanceLock::Result InstanceLock::acquire(const std::filesystem::path& file) {
    if (descriptor >= 0) {
        return Result::Acquired;
    }
    // A folder that cannot be written may still hold the file of an earlier run; a read-only
    // descriptor locks as well as any.
    int opened = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (opened < 0) {
        opened = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (opened < 0) {
        return Result::Unavailable;
    }
    int locked = 0;
    do {
        locked = ::flock(opened, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(opened);
        return held ? Result::HeldElsewhere : Result::Unavailable;
    }
    descriptor = opened;
    return Result::Acquired;
}
