// The lock that keeps a second copy of the program out, on its own and in the real program.

#include "platform/InstanceLock.h"
#include "app/UserFolder.h"
#include "platform/ChildProcess.h"
#include "platform/Folders.h"
#include "support/ProjectFixtures.h"
#include "support/RunQuillory.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A new race track, made and flown into its editor.
constexpr const char* kMakeATrack = "wait 1\nclick 102 117\nwait 15\n";

// Another process that takes the lock on `file` the way the program does, and is then killed
// with SIGKILL, so that nothing of its own lets the lock go.
class KilledHolder {
public:
    // Forks a child that takes the lock, and waits for its one-byte answer, so held() is settled
    // once the constructor returns. If the pipe or the fork fails, it stays false.
    explicit KilledHolder(const fs::path& file) {
        int ready[2];
        if (pipe(ready) != 0) {
            return;
        }
        child = fork();
        if (child == 0) {
            InstanceLock lock;
            const char held = lock.acquire(file) == InstanceLock::Result::Acquired ? 'y' : 'n';
            if (write(ready[1], &held, 1) != 1) {
                // _exit ends the child without running the destructors and exit handlers it
                // inherited from the test process.
                _exit(1);
            }
            // The child must never leave this block, or it would go on running the tests as a
            // second copy. pause() returns after a handled signal, hence the loop.
            for (;;) {
                pause();
            }
        }
        // While the parent kept its own writing end open, read() below would wait forever if the
        // child died without answering. With it closed, read() returns 0.
        close(ready[1]);
        char held = 0;
        heldLock = child > 0 && read(ready[0], &held, 1) == 1 && held == 'y';
        close(ready[0]);
    }
    ~KilledHolder() { kill(); }
    KilledHolder(const KilledHolder&) = delete;
    KilledHolder& operator=(const KilledHolder&) = delete;

    bool held() const { return heldLock; }
    void kill() {
        if (child > 0) {
            ::kill(child, SIGKILL);
            int status = 0;
            // Waiting for the child makes sure it is gone, and its open files closed, before
            // anyone tries the lock again.
            waitpid(child, &status, 0);
            // Makes a second call do nothing, as when the destructor follows an explicit kill().
            child = -1;
        }
    }

private:
    pid_t child = -1;
    bool heldLock = false;
};

} // namespace

TEST(InstanceLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempFolder folder;
    const fs::path file = folder / "quillory.lock";
    auto first = std::make_unique<InstanceLock>();
    ASSERT_EQ(first->acquire(file), InstanceLock::Result::Acquired);
    InstanceLock second;
    EXPECT_EQ(second.acquire(file), InstanceLock::Result::HeldElsewhere);
    first.reset();
    // The object that was refused can be used to try again.
    EXPECT_EQ(second.acquire(file), InstanceLock::Result::Acquired);
}

TEST(InstanceLock, ProgramsStartedWhileItIsHeldDoNotInheritIt) {
    TempFolder folder;
    const fs::path file = folder / "quillory.lock";
    InstanceLock lock;
    ASSERT_EQ(lock.acquire(file), InstanceLock::Result::Acquired);
    // A started program lists what it has open: its standard error (/dev/null) but no lock.
    const ProgramResult listing = runProgram({"ls", "-l", "/proc/self/fd/"});
    ASSERT_EQ(listing.exitCode, 0);
    // Finding /dev/null proves that the listing shows where descriptors lead. Without that, the
    // missing lock file would prove nothing.
    EXPECT_NE(listing.output.find("/dev/null"), std::string::npos) << listing.output;
    EXPECT_EQ(listing.output.find(file.string()), std::string::npos) << listing.output;
}

TEST(InstanceLock, NothingIsLockedWhereNoFileCanBeMade) {
    TempFolder folder;
    InstanceLock lock;
    EXPECT_EQ(lock.acquire(folder / "missing" / "quillory.lock"),
              InstanceLock::Result::Unavailable);
}

TEST(InstanceLock, TheProgramRefusesASecondCopyWhichChangesNothing) {
    TempFolder base;
    linkRuntimeIcons(base.path());
    auto first = std::make_unique<InstanceLock>();
    // The test itself holds the lock, on the same file the program will try.
    ASSERT_EQ(first->acquire(base / UserFolder::kLockFile), InstanceLock::Result::Acquired);
    const QuilloryRun refused = runQuilloryScript(base.path(), kMakeATrack);
    EXPECT_EQ(refused.exitCode, 1);
    const std::string message = "Quillory is already open.";
    const std::size_t at = refused.errors.find(message);
    ASSERT_NE(at, std::string::npos) << refused.errors;
    EXPECT_EQ(refused.errors.find(message, at + 1), std::string::npos) << "said once";
    EXPECT_TRUE(listSubfolders(base / "Projects").empty());

    // The same script now makes a track, which shows that the lock, and not the script, kept the
    // folder empty before.
    first.reset();
    ASSERT_EQ(runQuilloryScript(base.path(), kMakeATrack).exitCode, 0);
    EXPECT_EQ(listSubfolders(base / "Projects").size(), 1u);
}

TEST(InstanceLock, TheProgramTakesOverTheLockOfAKilledCopy) {
    TempFolder base;
    linkRuntimeIcons(base.path());
    KilledHolder holder(base / UserFolder::kLockFile);
    ASSERT_TRUE(holder.held());
    EXPECT_EQ(runQuilloryScript(base.path(), kMakeATrack).exitCode, 1);
    holder.kill();
    // The file outlives its holder, so its mere presence must not count as a held lock.
    ASSERT_TRUE(fs::exists(base / UserFolder::kLockFile)) << "the killed copy left its file";
    ASSERT_EQ(runQuilloryScript(base.path(), kMakeATrack).exitCode, 0);
    EXPECT_EQ(listSubfolders(base / "Projects").size(), 1u);
}
