/*
 * Finds a free name for a new project folder and creates it, and moves or copies whole project
 * folders. Both ways of making one end in makeFolderIn, which tries the day's numbers upwards from
 * 1 and reports through NewProjectFolder why it gave up. A copy goes through a dot-named folder
 * beside its target and gets its real name only by the final move.
 */
#include "projects/ProjectFolders.h"

#include "platform/Folders.h"
#include "projects/ProjectFolderName.h"

NewProjectFolder makeProjectFolder(const std::filesystem::path& projectsFolder,
                                   const std::filesystem::path& recycleBinFolder,
                                   const std::string& suffix) {
    return makeProjectFolder(projectsFolder, recycleBinFolder, suffix, todayLocalDate());
}

namespace {

// The first free name of the day, made inside `createIn`; names taken in the other two folders
// are skipped as well.
NewProjectFolder makeFolderIn(const std::filesystem::path& createIn,
                              const std::filesystem::path& projectsFolder,
                              const std::filesystem::path& recycleBinFolder,
                              const std::string& suffix, const LocalDate& date) {
    NewProjectFolder result;
    result.year = date.year;
    result.month = date.month;
    result.day = date.day;
    for (int number = 1; number <= kMaxFolderNumber; ++number) {
        const std::string name = formatFolderName(date, number, suffix);
        std::error_code error;
        // A name in the recycle bin counts as taken, so a folder restored from there finds its
        // place free. symlink_status does not follow links, so even a dangling link in
        // projectsFolder takes its name. When the folder is made in projectsFolder itself, that
        // second look is left out and createFolder decides. With 00001 in the bin and 00002 in
        // projectsFolder, 00003 is the first one made.
        if (isFolder(recycleBinFolder / name) ||
            (createIn != projectsFolder && std::filesystem::exists(std::filesystem::symlink_status(
                                               projectsFolder / name, error)))) {
            continue;
        }
        result.name = name;
        result.number = number;
        FolderError why = FolderError::None;
        if (createFolder(createIn / name, &why)) {
            result.created = true;
            return result;
        }
        // Only these two reasons end the search; after any other failure the next number is tried.
        if (why == FolderError::NoRoom || why == FolderError::NotWritable) {
            result.problem = why == FolderError::NoRoom ? NewFolderProblem::NoRoom
                                                        : NewFolderProblem::NotWritable;
            return result;
        }
    }
    // Reached only when all numbers up to kMaxFolderNumber were skipped or failed. The name stays
    // empty if every one was skipped before createFolder was tried.
    result.problem = NewFolderProblem::NoFreeNumber;
    return result;
}

} // namespace

NewProjectFolder makeProjectFolder(const std::filesystem::path& projectsFolder,
                                   const std::filesystem::path& recycleBinFolder,
                                   const std::string& suffix, const LocalDate& date) {
    // A fresh installation may not have its Projects folder yet.
    ensureFolder(projectsFolder);
    // The same folder is passed twice, which tells makeFolderIn that no separate projects folder
    // needs checking.
    return makeFolderIn(projectsFolder, projectsFolder, recycleBinFolder, suffix, date);
}

NewProjectFolder makeStagedProjectFolder(const std::filesystem::path& projectsFolder,
                                         const std::filesystem::path& recycleBinFolder,
                                         const std::filesystem::path& stagingFolder,
                                         const std::string& suffix) {
    return makeFolderIn(stagingFolder, projectsFolder, recycleBinFolder, suffix, todayLocalDate());
}

bool moveProjectFolder(const std::filesystem::path& folderPath,
                       const std::filesystem::path& destinationFolder) {
    // The recycle bin is made the first time something is thrown away.
    if (!ensureFolder(destinationFolder)) {
        return false;
    }
    // The name is the last part of folderPath, so the path must not end in a separator: filename()
    // would then be empty.
    return moveFolder(folderPath, destinationFolder / folderPath.filename());
}

bool copyProjectFolder(const std::filesystem::path& from,
                       const std::filesystem::path& destinationFolder) {
    const std::filesystem::path target = destinationFolder / from.filename();
    // Names beginning with "." are never listed, and one left by a copy cut short is retried.
    const std::filesystem::path staging =
        destinationFolder / ("." + from.filename().string() + ".copying");
    std::error_code error;
    // The target is checked before anything is written, so an existing project of that name stays
    // untouched. With the error code passed, exists does not throw: a failed look counts as "not
    // there".
    if (std::filesystem::exists(target, error) || !ensureFolder(destinationFolder)) {
        return false;
    }
    // Leftovers must go before copying, or files of an earlier attempt could mix with the new
    // ones.
    removeFolderTree(staging);
    if (!copyFolderTree(from, staging)) {
        return false;
    }
    // The copy is whole at this point. If it cannot take its real name, it is removed again, so
    // that a failed call does not leave a full hidden copy behind.
    if (!moveFolder(staging, target)) {
        removeFolderTree(staging);
        return false;
    }
    return true;
}
