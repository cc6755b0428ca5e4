#pragma once
// The two project lists the application owns: the projects in Projects/ and those in
// RecycleBin/. Tracks hold a pointer to them to find the vehicles they use.

#include "projects/GProject.h"

#include <memory>
#include <vector>

class G3DModelProject;

struct ProjectLists {
    std::vector<std::unique_ptr<GProject>> projects;         // Projects/, in listing order
    std::vector<std::unique_ptr<GProject>> recycledProjects; // RecycleBin/
    bool recycleBinScanned = false;                          // recycledProjects was filled

    // The vehicle in `projects` with that identity and its index there; null and -1 when none.
    G3DModelProject* findVehicle(const ProjectIdentity& id, int* index = nullptr) const;
};

// Lists baseFolder()/Projects (fromProjects) or baseFolder()/RecycleBin into its list, makes a
// project for every folder, then lets every track listed find its buildings' models.
void scanProjectFolders(ProjectLists& lists, bool fromProjects);
