#include "projects/ProjectLists.h"

#include "platform/BaseFolder.h"
#include "platform/Folders.h"
#include "projects/GTextureProject.h"
#include "projects/ProjectFolderName.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

G3DModelProject* ProjectLists::findVehicle(const ProjectIdentity& id, int* index) const {
    for (std::size_t i = 0; i < projects.size(); ++i) {
        GProject* project = projects[i].get();
        if (project->kind == ProjectKind::Vehicle && project->identity() == id) {
            if (index != nullptr) {
                *index = static_cast<int>(i);
            }
            return static_cast<G3DModelProject*>(project);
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
    const std::size_t first = list.size();
    const std::filesystem::path folder = baseFolder() / (fromProjects ? "Projects" : "RecycleBin");
    for (const std::string& name : listSubfolders(folder)) {
        switch (folderKind(name)) {
        case FolderKind::Vehicle: {
            auto vehicle = std::make_unique<G3DModelProject>();
            vehicle->openExisting(name, fromProjects);
            list.push_back(std::move(vehicle));
            break;
        }
        case FolderKind::Texture: {
            // Texture pictures are only offered from Projects/; one in the recycle bin stays
            // where it is, unlisted.
            if (!fromProjects) {
                break;
            }
            auto texture = std::make_unique<GTextureProject>();
            texture->openExisting(name);
            lists.projects.push_back(std::move(texture));
            break;
        }
        case FolderKind::RaceTrack: {
            auto track = std::make_unique<GMapProject>(&lists);
            track->openExisting(name, fromProjects);
            list.push_back(std::move(track));
            break;
        }
        }
    }
    // Buildings find their models once every vehicle is listed.
    for (std::size_t i = first; i < list.size(); ++i) {
        if (list[i]->kind == ProjectKind::RaceTrack) {
            static_cast<GMapProject*>(list[i].get())->relinkBuildings();
        }
    }
    if (!fromProjects) {
        lists.recycleBinScanned = true;
    }
}
