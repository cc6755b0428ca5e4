#pragma once
// The user's folder at start-up: a second copy of the program started by the same user is kept
// out, Projects/ and RecycleBin/ are made, an installed program's samples are offered, and
// whether new work can be saved there is found out once.
//
// Lifecycle: opened once before the window, and kept for the whole run: it holds the lock.

#include "platform/InstanceLock.h"

#include <filesystem>

struct ProgramFolders;

class UserFolder {
public:
    enum class State {
        Writable, // new work can be saved
        ReadOnly, // projects can be shown, but nothing new can be saved (read-only, full)
        InUse,    // another copy of the program works in this folder
    };

    // The lock file, in the user's folder.
    static constexpr const char* kLockFile = "quillory.lock";

    State open(const ProgramFolders& folders);

private:
    InstanceLock lock;
};
