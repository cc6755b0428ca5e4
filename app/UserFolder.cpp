#include "app/UserFolder.h"

#include "platform/Folders.h"
#include "platform/ProgramFolders.h"
#include "projects/SampleOffer.h"

#include <cstdio>

UserFolder::State UserFolder::open(const ProgramFolders& folders) {
    const std::filesystem::path& user = folders.user;
    // Made before the lock: the lock file lives in it. A folder that cannot be made is found
    // out below, as a folder that cannot be written.
    ensureFolder(user);
    if (lock.acquire(user / kLockFile) == InstanceLock::Result::HeldElsewhere) {
        return State::InUse;
    }
    const bool foldersMade = ensureFolder(user / "Projects") && ensureFolder(user / "RecycleBin");
    if (!foldersMade || !canWriteInto(user / "Projects")) {
        return State::ReadOnly;
    }
    if (folders.installed && !offerSampleProjects(folders.data / "Projects", user)) {
        std::fprintf(stderr,
                     "quillory: not every sample project could be copied into %s; the "
                     "next start tries again.\n",
                     (user / "Projects").c_str());
    }
    return State::Writable;
}
