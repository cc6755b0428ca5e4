#pragma once
// Keeps a second copy of the program, started by the same user, away from the projects the
// first copy is working on.
//
// The lock is flock() on a file in the user's folder, held on an open descriptor for as long
// as the copy runs. The system lets go of it however the copy ends, killed included, so a lock
// file left behind is simply taken over by the next copy; what the file holds means nothing.
// The descriptor is closed on exec, so programs the copy starts (a browser, a file chooser)
// never keep the lock after the copy has ended.

#include <filesystem>

class InstanceLock {
public:
    enum class Result {
        Acquired,      // this copy holds the lock until it ends
        HeldElsewhere, // another copy holds it
        Unavailable,   // the file can be neither made nor opened, so nothing can be locked
    };

    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    // Takes the lock on `file`, making the file when it is missing. Never waits.
    Result acquire(const std::filesystem::path& file);

private:
    int descriptor = -1; // open while the lock is held
};
