// A child process saves a new version of a track (or a vehicle) over the old one and dies on the
// spot at a chosen byte of the save: before its first byte, inside the first file, between two
// files, inside the last file, one byte short of the end, or not at all. The stop points come
// from the real byte counts of the save, and the atomic writer kills the process itself when it
// reaches them, so every run stops at the same byte whatever the machine's speed or load.
// Afterwards each file is one version whole: the new one exactly when all its bytes were
// written, the old one otherwise. The scan lists the folder and nothing else, whatever
// temporary files the deaths left. Files are checked with the project's own readers; no GL
// context is made, so that the forked children share no graphics state with the test.

#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "support/TempBaseFolder.h"
#include "support/VersionedProjects.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <functional>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kOldVersion = 1;
constexpr int kNewVersion = 2;

struct Kind {
    const char* folder;
    const char* const* files;      // three, in the order they are written
    std::function<void(int)> make; // gives the project that version
    std::function<bool()> save;
    std::function<int(const fs::path&, const char*)> fileVersion;
};

// How much of one file of the save is written before the process dies.
enum class Written { Nothing, Half, AllButOneByte, All };

struct StopPoint {
    const char* where;
    int file;        // 0, 1 or 2, in the order the save writes them
    Written written; // how much of that file
};

constexpr StopPoint kStopPoints[] = {
    {"before the first byte", 0, Written::Nothing},
    {"inside the first file", 0, Written::Half},
    {"one byte short of the first file", 0, Written::AllButOneByte},
    {"between the first and second files", 0, Written::All},
    {"inside the second file", 1, Written::Half},
    {"between the second and last files", 1, Written::All},
    {"inside the last file", 2, Written::Half},
    {"one byte short of the last file", 2, Written::AllButOneByte},
    {"after the last byte: the save finishes", 2, Written::All},
};

// The byte of the whole save at which a stop point lies, from where each file starts and ends.
std::size_t budgetFor(const StopPoint& stop, const std::array<std::size_t, 3>& ends) {
    const std::size_t start = stop.file == 0 ? 0 : ends[static_cast<std::size_t>(stop.file - 1)];
    const std::size_t size = ends[static_cast<std::size_t>(stop.file)] - start;
    switch (stop.written) {
    case Written::Nothing:
        return start;
    case Written::Half:
        return start + size / 2;
    case Written::AllButOneByte:
        return start + size - 1;
    case Written::All:
        break;
    }
    return start + size;
}

// Makes the new version and saves it with the process dying at byte `budget` + 1; when the
// save needs no more than `budget` bytes, ends normally. Never returns.
[[noreturn]] void saveAndDie(const Kind& kind, std::size_t budget) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    kind.make(kNewVersion);
    setAtomicWriteByteBudgetForTesting(budget, ByteBudgetEnd::ProcessDies);
    kind.save();
    // No test clean-up in the child: that is the parent's.
    ::_exit(0);
}

// Names in the folder other than the project's own files: what the deaths left behind.
std::vector<std::string> leftovers(const fs::path& folder, const char* const* files) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (std::find(files, files + 3, name) == files + 3) {
            names.push_back(name);
        }
    }
    return names;
}

// Measures the new version's files, then for every stop point puts the old version back and
// lets a child die saving the new one there.
void dieAtEveryStopPoint(const TempBaseFolder& base, const Kind& kind) {
    const fs::path folder = base.projects() / kind.folder;
    ASSERT_TRUE(fs::create_directory(folder));
    kind.make(kNewVersion);
    ASSERT_TRUE(kind.save());
    std::array<std::size_t, 3> ends{}; // where each file ends, counted over the whole save
    std::size_t total = 0;
    for (std::size_t f = 0; f < 3; ++f) {
        total += fs::file_size(folder / kind.files[f]);
        ends[f] = total;
    }
    kind.make(kOldVersion);

    for (const StopPoint& stop : kStopPoints) {
        const std::size_t budget = budgetFor(stop, ends);
        SCOPED_TRACE(testing::Message() << kind.folder << ", " << stop.where << ": byte " << budget
                                        << " of " << total);
        ASSERT_TRUE(kind.save()) << "the old version could not be put back";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            saveAndDie(kind, budget);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (budget < total) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }
        for (std::size_t f = 0; f < 3; ++f) {
            const bool whollyWritten = budget >= ends[f];
            EXPECT_EQ(kind.fileVersion(folder, kind.files[f]),
                      whollyWritten ? kNewVersion : kOldVersion)
                << kind.files[f];
        }
    }
    // The deaths leave temporary files, hidden, never folders: the scan lists the project alone.
    const std::vector<std::string> left = leftovers(folder, kind.files);
    EXPECT_FALSE(left.empty()) << "no death came inside a file write";
    for (const std::string& name : left) {
        EXPECT_EQ(name.front(), '.') << name;
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
    }
    EXPECT_EQ(listSubfolders(base.projects()), std::vector<std::string>{kind.folder});
}

} // namespace

TEST(CrashDuringSave, ATrackSaveStoppedAtAnyByteLeavesEachFileOldOrNewAndWhole) {
    TempBaseFolder base;
    GMapProject track;
    track.setFolder("2020-01-01_00001", true);
    dieAtEveryStopPoint(base, {"2020-01-01_00001", kTrackFiles,
                               [&track](int version) { makeTrackVersion(track, version); },
                               [&track] { return saveTrackFiles(track); }, trackFileVersion});
}

TEST(CrashDuringSave, AVehicleSaveStoppedAtAnyByteLeavesEachFileOldOrNewAndWhole) {
    TempBaseFolder base;
    G3DModelProject vehicle;
    vehicle.setFolder("2020-01-01_00001_vehicle", true);
    dieAtEveryStopPoint(base,
                        {"2020-01-01_00001_vehicle", kVehicleFiles,
                         [&vehicle](int version) { makeVehicleVersion(vehicle, version); },
                         [&vehicle] { return saveVehicleFiles(vehicle); }, vehicleFileVersion});
}
