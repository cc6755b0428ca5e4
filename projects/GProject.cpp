/*
 * Works out where a project's folder lies and what the child calls it; both possible folders are
 * stored up front, and inProjects alone decides which one currentFolder, and through it
 * fileInFolder, answers with.
 */
#include "projects/GProject.h"

#include "platform/BaseFolder.h"

void GProject::drawPreview(float, const ViewportRect&) {}

void GProject::setFolder(const std::string& folderName, bool inProjectsFolder) {
    projectsPath = baseFolder() / "Projects" / folderName;
    recycleBinPath = baseFolder() / "RecycleBin" / projectsPath.filename();
    inProjects = inProjectsFolder;
}

const std::filesystem::path& GProject::currentFolder() const {
    return inProjects ? projectsPath : recycleBinPath;
}

std::filesystem::path GProject::fileInFolder(const char* fileName) const {
    return currentFolder() / fileName;
}

std::string GProject::folderName() const {
    return projectsPath.filename().string();
}

void GProject::setIdentity(const ProjectIdentity& id) {
    year = id.year;
    month = id.month;
    day = id.day;
    number = id.number;
}

const char* GProject::kindNoun() const {
    switch (kind) {
    case ProjectKind::RaceTrack:
        return "track";
    case ProjectKind::Vehicle:
        return "vehicle";
    case ProjectKind::Sculpt:
        return "sculpture";
    // Texture has no word of its own and leaves the switch for the general one below.
    case ProjectKind::Texture:
        break;
    }
    return "project";
}
