#include "projects/DataFileGuard.h"

#include "platform/KeepAside.h"
#include "projects/ProjectStream.h"

#include <system_error>

void DataFileGuard::noteRead(const std::filesystem::path& file, const ProjectStream& stream,
                             bool parsed) {
    keptName.reset();
    if (parsed) {
        state = Found::Sound;
        return;
    }
    // The header is read before anything else is checked, so its version is known even when
    // the rest is refused.
    if (stream.version > ProjectStream::kVersion) {
        state = Found::Newer;
        return;
    }
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(file, error);
    state =
        status.type() == std::filesystem::file_type::not_found ? Found::Missing : Found::Damaged;
}

bool DataFileGuard::prepareToWrite(const std::filesystem::path& file) {
    if (state == Found::Newer) {
        return false;
    }
    if (state != Found::Damaged) {
        return true;
    }
    const std::optional<std::filesystem::path> kept = keepFileAside(file, ".damaged");
    if (!kept) {
        return false;
    }
    keptName = kept->filename().string();
    // Kept: the next write may replace the file, whether or not this one succeeds.
    state = Found::Sound;
    return true;
}

std::optional<std::string> DataFileGuard::takeKeptName() {
    std::optional<std::string> name = keptName;
    keptName.reset();
    return name;
}

bool DataFileGuard::firstRefusal() {
    const bool first = state == Found::Newer && !refusalTold;
    refusalTold = refusalTold || first;
    return first;
}
