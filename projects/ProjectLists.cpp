/*
 * Fills the two project lists from their folders on disk and links projects to those they refer
 * to. A scan clears leftovers, makes a project per folder through the makers of its kind, and
 * links only when the listing is complete. The makers must therefore be registered before the
 * first scan.
 */
#include "projects/ProjectLists.h"

#include "platform/BaseFolder.h"
#include "platform/Folders.h"
#include "platform/StaleLeftovers.h"
#include "projects/ProjectFolderName.h"
#include "projects/ProjectKinds.h"

namespace {

// The files the program writes into project folders; a run cut short may leave temporaries of
// their writes.
constexpr std::string_view kProjectFiles[] = {
    "metaData.mdt", "landscape.png", "landscapeThumbnail.png", "thumbnail.png", kReliefFileName};

} // namespace

// Searches in listing order, so the first match wins. Kind and identity must both match, because a
// track and a vehicle of one day can share a number.
GProject* ProjectLists::findProject(ProjectKind kind, const ProjectIdentity& id, int* index) const {
    for (std::size_t i = 0; i < projects.size(); ++i) {
        GProject* project = projects[i].get();
        if (project->kind == kind && project->identity() == id) {
            if (index != nullptr) {
                *index = static_cast<int>(i);
            }
            return project;
        }
    }
    if (index != nullptr) {
        *index = -1;
    }
    return nullptr;
}

void scanProjectFolders(ProjectLists& lists, bool fromProjects) {
    std::vector<std::unique_ptr<GProject>>& list =
        fromProjects ? lists.projects : lists.recycledProjects;
    // Scanning appends and never clears the list. Linking starts at this index, so projects that
    // were there before are not linked again here.
    const std::size_t first = list.size();
    const std::filesystem::path folder = baseFolder() / (fromProjects ? "Projects" : "RecycleBin");
    // A packed import cut short leaves its unfinished projects in a staging folder.
    removeStaleStagingFolders(folder);
    for (const std::string& name : listSubfolders(folder)) {
        removeStaleTemporaries(folder / name, kProjectFiles);
        const ProjectKindMakers& makers = projectKindMakers(folderKind(name));
        if (makers.listed == nullptr) {
            continue;
        }
        // A maker may return null; that folder is then left out of the list.
        if (std::unique_ptr<GProject> project = makers.listed(lists, name, fromProjects)) {
            list.push_back(std::move(project));
        }
    }
    // Buildings find their models once every vehicle is listed.
    for (std::size_t i = first; i < list.size(); ++i) {
        list[i]->linkProjects(lists);
    }
    if (!fromProjects) {
        lists.recycleBinScanned = true;
    }
}

void linkAllProjects(ProjectLists& lists) {
    // The braces hold pointers to the lists, because vectors of unique_ptr cannot be copied.
    for (auto* list : {&lists.projects, &lists.recycledProjects}) {
        for (const std::unique_ptr<GProject>& project : *list) {
            project->linkProjects(lists);
        }
    }
}
