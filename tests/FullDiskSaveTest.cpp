// A disk that fills up in the middle of a save loses nothing: every file is either its old
// version or its new one, whole; the saves that could not finish say so; no temporary file is
// left; and once there is room again the next save writes everything.

#include "platform/AtomicFile.h"
#include "support/TempBaseFolder.h"
#include "support/VersionedProjects.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes fileBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::size_t entryCount(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

struct Kind {
    const char* const* files; // three, in the order they are written
    std::function<void(int)> make;
    std::function<bool()> save;
    std::function<int(const fs::path&, const char*)> fileVersion;
};

// Saves version 2 over version 1 with the disk filling up after `budget` bytes, for budgets
// around every file's end and between, and checks what each file holds.
void fillTheDiskDuringSaves(const fs::path& folder, const Kind& kind) {
    kind.make(1);
    ASSERT_TRUE(kind.save());
    std::array<Bytes, 3> old;
    for (int f = 0; f < 3; ++f) {
        old[static_cast<std::size_t>(f)] = fileBytes(folder / kind.files[f]);
    }
    kind.make(2);
    ASSERT_TRUE(kind.save());
    // The bytes each save writes, counted together as the disk would.
    std::array<std::size_t, 3> ends{};
    std::size_t total = 0;
    for (int f = 0; f < 3; ++f) {
        total += fs::file_size(folder / kind.files[f]);
        ends[static_cast<std::size_t>(f)] = total;
    }
    std::vector<std::size_t> budgets = {0, 1};
    for (const std::size_t end : ends) {
        budgets.insert(budgets.end(), {end - 1, end, end + 1});
    }
    for (int step = 1; step < 20; ++step) {
        budgets.push_back(total * static_cast<std::size_t>(step) / 20);
    }

    for (const std::size_t budget : budgets) {
        SCOPED_TRACE(testing::Message() << "room for " << budget << " of " << total << " bytes");
        for (int f = 0; f < 3; ++f) {
            writeBytes(folder / kind.files[f], old[static_cast<std::size_t>(f)]);
        }
        setAtomicWriteByteBudgetForTesting(budget);
        const bool saved = kind.save();
        setAtomicWriteByteBudgetForTesting(std::nullopt);
        EXPECT_EQ(saved, budget >= total);
        for (int f = 0; f < 3; ++f) {
            const bool fitted = budget >= ends[static_cast<std::size_t>(f)];
            EXPECT_EQ(kind.fileVersion(folder, kind.files[f]), fitted ? 2 : 1) << kind.files[f];
        }
        EXPECT_EQ(entryCount(folder), 3u) << "a temporary file was left";
    }
    ASSERT_TRUE(kind.save());
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(kind.fileVersion(folder, kind.files[f]), 2) << kind.files[f];
    }
}

} // namespace

TEST(FullDiskSave, AFullDiskLosesNoTrackFile) {
    TempBaseFolder base;
    GMapProject track;
    track.setFolder("2020-01-01_00001", true);
    fs::create_directory(track.currentFolder());
    fillTheDiskDuringSaves(track.currentFolder(),
                           {kTrackFiles, [&track](int v) { makeTrackVersion(track, v); },
                            [&track] { return saveTrackFiles(track); }, trackFileVersion});
}

TEST(FullDiskSave, AFullDiskLosesNoVehicleFile) {
    TempBaseFolder base;
    G3DModelProject vehicle;
    vehicle.setFolder("2020-01-01_00001_vehicle", true);
    fs::create_directory(vehicle.currentFolder());
    fillTheDiskDuringSaves(vehicle.currentFolder(),
                           {kVehicleFiles, [&vehicle](int v) { makeVehicleVersion(vehicle, v); },
                            [&vehicle] { return saveVehicleFiles(vehicle); }, vehicleFileVersion});
}
