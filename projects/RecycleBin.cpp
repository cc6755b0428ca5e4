/*
 * Moves project folders between two places on disk and then brings the in-memory lists into line.
 * Each operation changes the disk first and touches the lists only for what succeeded there, then
 * calls linkAllProjects() to refresh links between projects. Ownership travels with the unique_ptr
 * from list to list.
 */
#include "projects/RecycleBin.h"

#include "platform/BaseFolder.h"
#include "projects/ProjectFolders.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

using ProjectList = std::vector<std::unique_ptr<GProject>>;

// Compares addresses without following the pointer, so one that is not in the list simply yields
// end().
ProjectList::iterator findIn(ProjectList& list, const GProject* project) {
    return std::find_if(list.begin(), list.end(), [project](const std::unique_ptr<GProject>& p) {
        return p.get() == project;
    });
}

// Looks at the entry itself rather than a link's target, so a dangling link still counts as
// something.
bool somethingAt(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

} // namespace

bool recycleProject(ProjectLists& lists, GProject* project) {
    auto found = findIn(lists.projects, project);
    if (found == lists.projects.end() ||
        !moveProjectFolder(project->projectsPath, baseFolder() / "RecycleBin")) {
        return false;
    }
    project->inProjects = false;
    // Taken out before the erase, which would otherwise destroy the project. When the bin was not
    // scanned, it lives until this function returns, so linkAllProjects() still runs while the
    // object exists.
    std::unique_ptr<GProject> owned = std::move(*found);
    lists.projects.erase(found);
    if (lists.recycleBinScanned) {
        lists.recycledProjects.push_back(std::move(owned));
    }
    linkAllProjects(lists);
    return true;
}

bool restoreProject(ProjectLists& lists, GProject* project) {
    auto found = findIn(lists.recycledProjects, project);
    if (found == lists.recycledProjects.end() ||
        !moveProjectFolder(project->recycleBinPath, baseFolder() / "Projects")) {
        return false;
    }
    project->inProjects = true;
    lists.projects.push_back(std::move(*found));
    lists.recycledProjects.erase(found);
    linkAllProjects(lists);
    return true;
}

void emptyRecycleBin(ProjectLists& lists) {
    const fs::path bin = baseFolder() / "RecycleBin";
    std::erase_if(lists.recycledProjects, [&bin](const std::unique_ptr<GProject>& project) {
        // The deletion happens inside the predicate, and its result decides whether the project
        // leaves the list.
        return deleteFolderInsideBin(bin, project->recycleBinPath);
    });
    linkAllProjects(lists);
}

bool deleteFolderInsideBin(const fs::path& bin, const fs::path& folder) {
    const fs::path name = folder.filename();
    // Without a real last name the target would be the bin itself or its parent.
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    std::error_code error;
    const fs::path realBin = fs::canonical(bin, error);
    if (error) {
        return !somethingAt(folder);
    }
    const fs::path realParent = fs::canonical(folder.parent_path(), error);
    if (error || realParent != realBin) {
        return false;
    }
    // Built from the resolved bin and the unresolved name, so a link in the bin is seen as a link
    // and not as what it points to.
    const fs::path target = realBin / name;
    const fs::file_status status = fs::symlink_status(target, error);
    if (error || !fs::exists(status)) {
        return !somethingAt(target);
    }
    if (fs::is_symlink(status)) {
        fs::remove(target, error);
    } else if (fs::is_directory(status)) {
        // remove_all removes links inside the folder without following them.
        fs::remove_all(target, error);
    } else {
        return false;
    }
    // Success is judged by what remains on disk, not by the error code of the removal.
    return !somethingAt(target);
}
