#pragma once
// Choosing and creating a new project folder, moving a folder between Projects/ and
// RecycleBin/, and copying a project folder in (the samples).

#include "platform/LocalDate.h"

#include <filesystem>
#include <string>

// Why no new project folder could be made.
enum class NewFolderProblem {
    None,
    NotWritable,  // Projects/ cannot be written: read-only, not ours, or a dangling link
    NoRoom,       // the disk or the quota is full
    NoFreeNumber, // every number of the day is taken
};

struct NewProjectFolder {
    bool created = false; // false: no folder could be made, and no project may be made either
    NewFolderProblem problem = NewFolderProblem::None; // why, when nothing was created
    std::string name; // the folder name (the last one tried when nothing was created)
    int year = 0;
    int month = 0;
    int day = 0;
    int number = 0;
};

// The largest serial number tried on one day.
inline constexpr int kMaxFolderNumber = 9999;

// Makes projectsFolder/name for the first number of today whose name (suffix included) exists
// in neither folder. Numbers of each suffix count on their own, so a track and a vehicle of the
// same day can share a number. A folder that cannot be written or a full disk ends the search
// at once: no later number would fare better.
NewProjectFolder makeProjectFolder(const std::filesystem::path& projectsFolder,
                                   const std::filesystem::path& recycleBinFolder,
                                   const std::string& suffix);
// The same for a given date.
NewProjectFolder makeProjectFolder(const std::filesystem::path& projectsFolder,
                                   const std::filesystem::path& recycleBinFolder,
                                   const std::string& suffix, const LocalDate& date);
// The same, but the folder is made inside `stagingFolder` (while its name still skips those
// taken in projectsFolder), so that a project can be put together there and moved into
// projectsFolder only when it is whole.
NewProjectFolder makeStagedProjectFolder(const std::filesystem::path& projectsFolder,
                                         const std::filesystem::path& recycleBinFolder,
                                         const std::filesystem::path& stagingFolder,
                                         const std::string& suffix);
// Moves a project folder into destinationFolder, keeping its name; false when that fails or a
// folder of that name is already there.
bool moveProjectFolder(const std::filesystem::path& folderPath,
                       const std::filesystem::path& destinationFolder);
// Copies the project folder `from` into destinationFolder under its own name. The copy is made
// in a hidden folder first and renamed into place, so a copy cut short is never listed as a
// project. False when a folder of that name is already there or the copy fails.
bool copyProjectFolder(const std::filesystem::path& from,
                       const std::filesystem::path& destinationFolder);
