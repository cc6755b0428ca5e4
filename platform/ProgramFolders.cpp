/*
 * Chooses the data and user folders from the first source that applies: the option, an Icons
 * folder beside the executable, then the installed layout. Only the last works out the two folders
 * separately and sets the installed flag.
 */
#include "platform/ProgramFolders.h"

#include "platform/Folders.h"
#include "platform/XdgFolders.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

// QUILLORY_DATA_FROM_BINARY, set by the build from the installation's folder names, is where
// the data folder lies seen from the executable's folder ("../share/quillory").
constexpr const char* kProgramName = "quillory";

} // namespace

fs::path installedDataFolder(const fs::path& executableFolder) {
    // Normalising works on the text alone: /usr/bin joined with "../share/quillory" becomes
    // /usr/share/quillory.
    return (executableFolder / QUILLORY_DATA_FROM_BINARY).lexically_normal();
}

std::optional<ProgramFolders> locateProgramFolders(const std::optional<fs::path>& baseFolderOption,
                                                   const fs::path& executableFolder) {
    if (baseFolderOption) {
        return ProgramFolders{*baseFolderOption, *baseFolderOption, false};
    }
    if (isFolder(executableFolder / "Icons")) {
        return ProgramFolders{executableFolder, executableFolder, false};
    }
    const std::optional<fs::path> dataHome = xdgDataHome();
    if (!dataHome) {
        return std::nullopt;
    }
    return ProgramFolders{installedDataFolder(executableFolder), *dataHome / kProgramName, true};
}

bool dataFolderReadable(const fs::path& data) {
    std::error_code error;
    // Opening the iterator is the whole test: the error code reports a missing or unreadable
    // folder without an exception, and an empty folder passes.
    fs::directory_iterator icons(data / "Icons", error);
    return !error;
}
