#include "projects/ProjectFolders.h"

#include "platform/Folders.h"
#include "projects/ProjectFolderName.h"

NewProjectFolder makeProjectFolder(const std::filesystem::path& projectsFolder,
                                   const std::filesystem::path& recycleBinFolder,
                                   const std::string& suffix) {
    return makeProjectFolder(projectsFolder, recycleBinFolder, suffix, todayLocalDate());
}

NewProjectFolder makeProjectFolder(const std::filesystem::path& projectsFolder,
                                   const std::filesystem::path& recycleBinFolder,
                                   const std::string& suffix, const LocalDate& date) {
    NewProjectFolder result;
    result.year = date.year;
    result.month = date.month;
    result.day = date.day;
    // A fresh installation may not have its Projects folder yet.
    ensureFolder(projectsFolder);
    for (int number = 1; number <= kMaxFolderNumber; ++number) {
        const std::string name = formatFolderName(date, number, suffix);
        if (isFolder(recycleBinFolder / name)) {
            continue;
        }
        result.name = name;
        result.number = number;
        if (createFolder(projectsFolder / name)) {
            result.created = true;
            return result;
        }
    }
    return result;
}

bool moveProjectFolder(const std::filesystem::path& folderPath,
                       const std::filesystem::path& destinationFolder) {
    // The recycle bin is made the first time something is thrown away.
    if (!ensureFolder(destinationFolder)) {
        return false;
    }
    return moveFolder(folderPath, destinationFolder / folderPath.filename());
}

bool copyProjectFolder(const std::filesystem::path& from,
                       const std::filesystem::path& destinationFolder) {
    const std::filesystem::path target = destinationFolder / from.filename();
    // Names beginning with "." are never listed, and one left by a copy cut short is retried.
    const std::filesystem::path staging =
        destinationFolder / ("." + from.filename().string() + ".copying");
    std::error_code error;
    if (std::filesystem::exists(target, error) || !ensureFolder(destinationFolder)) {
        return false;
    }
    removeFolderTree(staging);
    if (!copyFolderTree(from, staging)) {
        return false;
    }
    if (!moveFolder(staging, target)) {
        removeFolderTree(staging);
        return false;
    }
    return true;
}
