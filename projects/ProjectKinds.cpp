/*
 * Keeps one table of maker functions, indexed by folder kind, which registration fills and folder
 * listing reads.
 */
#include "projects/ProjectKinds.h"

#include <array>

namespace {

// Must match the number of FolderKind values, as their numbers index the table unchecked.
constexpr std::size_t kFolderKinds = 3;

std::array<ProjectKindMakers, kFolderKinds>& registry() {
    static std::array<ProjectKindMakers, kFolderKinds> makers;
    return makers;
}

} // namespace

void registerProjectKind(FolderKind kind, const ProjectKindMakers& makers) {
    registry()[static_cast<std::size_t>(kind)] = makers;
}

const ProjectKindMakers& projectKindMakers(FolderKind kind) {
    return registry()[static_cast<std::size_t>(kind)];
}

FolderKind folderKindOf(NewProject what) {
    return what == NewProject::raceTrack ? FolderKind::RaceTrack : FolderKind::Vehicle;
}
