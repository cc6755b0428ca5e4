// A child process saves a track (or a vehicle) again and again, each time as a new version, and
// is killed with SIGKILL at a different moment each time, spread over the time a save takes.
// After every kill each file of the folder is one version whole: the last one the child
// finished, or the one it was writing. The scan lists the folder and nothing else, whatever
// temporary files the kills left. Files are checked with the project's own readers; no GL
// context is made, so that the forked children share no graphics state with the test.

#include "platform/BaseFolder.h"
#include "platform/Folders.h"
#include "support/TempBaseFolder.h"
#include "support/VersionedProjects.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kKillPoints = 120; // per kind of project

// What the child tells the parent through a pipe, one record at a time (atomic on a pipe).
struct Report {
    char tag;    // 'S' started saving `version`, 'D' done saving it
    int version; // the version concerned
};

struct Kind {
    const char* folder;
    const char* const* files;      // three, in the order they are written
    std::function<void(int)> make; // gives the project that version
    std::function<void()> save;
    std::function<int(const fs::path&, const char*)> fileVersion;
};

void send(int pipe, char tag, int version) {
    const Report report{tag, version};
    // Nothing to do if the parent has gone; the child dies with it.
    [[maybe_unused]] const ssize_t written = ::write(pipe, &report, sizeof report);
}

// Makes and saves versions first, first + 1, ... until killed; 'S' and 'D' bracket each save.
[[noreturn]] void saveForEver(int pipe, const Kind& kind, int first) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (int version = first;; ++version) {
        kind.make(version);
        send(pipe, 'S', version);
        kind.save();
        send(pipe, 'D', version);
    }
}

std::vector<Report> readReports(int pipe) {
    std::vector<Report> reports;
    Report report{};
    while (::read(pipe, &report, sizeof report) == static_cast<ssize_t>(sizeof report)) {
        reports.push_back(report);
    }
    return reports;
}

// Names in the folder other than the project's own files: what the kills left behind.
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

class CrashDuringSaveTest : public ::testing::Test {
protected:
    // Saves version 0 in the parent, measures how long a save takes, then kills a saving child
    // at kKillPoints moments spread over one and a half saves from the start of its first.
    void killAgainAndAgain(const Kind& kind) {
        const fs::path folder = base.projects() / kind.folder;
        fs::create_directory(folder);
        kind.make(0);
        const auto started = std::chrono::steady_clock::now();
        kind.save();
        const auto saveTime = std::chrono::steady_clock::now() - started;

        std::array<int, 3> versions{0, 0, 0}; // each file's version
        int next = 1;                         // the first version the next child saves
        for (int point = 0; point < kKillPoints; ++point) {
            SCOPED_TRACE(testing::Message() << kind.folder << ", kill point " << point);
            int fds[2];
            ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(fds[0]);
                saveForEver(fds[1], kind, next);
            }
            ::close(fds[1]);
            // The clock starts when the child starts its first save.
            Report first{};
            ASSERT_EQ(::read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
            ASSERT_EQ(first.tag, 'S');
            std::this_thread::sleep_for(saveTime * 3 * point / (2 * kKillPoints));
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            std::vector<Report> reports = readReports(fds[0]);
            reports.insert(reports.begin(), first);
            ::close(fds[0]);

            // Every file holds its old version or one this child started, never older than
            // what the child finished; when the child was between saves, all hold the last.
            int started = -1;
            int done = -1;
            for (const Report& report : reports) {
                (report.tag == 'S' ? started : done) = report.version;
            }
            const bool midSave = !reports.empty() && reports.back().tag == 'S';
            int newFiles = 0;
            for (int f = 0; f < 3; ++f) {
                const char* file = kind.files[f];
                const int held = kind.fileVersion(folder, file);
                const bool old = held == versions[static_cast<std::size_t>(f)];
                const bool startedHere = held >= next && held <= started;
                EXPECT_TRUE(old || startedHere) << file << " holds " << held;
                EXPECT_GE(held, done) << file;
                if (!midSave && done >= 0) {
                    EXPECT_EQ(held, done) << file;
                }
                versions[static_cast<std::size_t>(f)] = held;
                newFiles += midSave && held == started ? 1 : 0;
            }
            next = std::max(started, next - 1) + 1;
            // A temporary file that appeared was being written when the kill came.
            const std::size_t left = leftovers(folder, kind.files).size();
            tornWrites += left > leftoverFiles ? 1 : 0;
            leftoverFiles = left;
            ++killsWithNewFiles[static_cast<std::size_t>(midSave ? newFiles : 3)];
        }
        // The kills may leave temporary files, hidden, never folders: the scan lists the
        // project alone.
        for (const std::string& name : leftovers(folder, kind.files)) {
            EXPECT_EQ(name.front(), '.') << name;
            EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
        }
        EXPECT_EQ(listSubfolders(base.projects()), std::vector<std::string>{kind.folder});
        // The kills must have come between the files of a save, or the test proves little.
        EXPECT_GT(killsWithNewFiles[1] + killsWithNewFiles[2], 0);
        RecordProperty("killsLeavingNoneOneTwoAllFilesNew",
                       testing::PrintToString(killsWithNewFiles));
        RecordProperty("killsDuringAFileWrite", tornWrites);
        RecordProperty("temporaryFilesLeft", static_cast<int>(leftoverFiles));
    }

    TempBaseFolder base;
    std::array<int, 4> killsWithNewFiles{}; // kills after which 0, 1, 2 or 3 files were new
    int tornWrites = 0;                     // kills that came while a file was being written
    std::size_t leftoverFiles = 0;          // temporary files the kills left in the folder
};

} // namespace

TEST_F(CrashDuringSaveTest, AKilledTrackSaveLeavesEachFileOldOrNewAndWhole) {
    GMapProject track;
    track.setFolder("2020-01-01_00001", true);
    killAgainAndAgain({"2020-01-01_00001", kTrackFiles,
                       [&track](int version) { makeTrackVersion(track, version); },
                       [&track] { saveTrackFiles(track); }, trackFileVersion});
}

TEST_F(CrashDuringSaveTest, AKilledVehicleSaveLeavesEachFileOldOrNewAndWhole) {
    G3DModelProject vehicle;
    vehicle.setFolder("2020-01-01_00001_vehicle", true);
    killAgainAndAgain({"2020-01-01_00001_vehicle", kVehicleFiles,
                       [&vehicle](int version) { makeVehicleVersion(vehicle, version); },
                       [&vehicle] { saveVehicleFiles(vehicle); }, vehicleFileVersion});
}
