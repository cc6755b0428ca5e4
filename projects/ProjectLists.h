#pragma once
// The two project lists the application owns: the projects in Projects/ and those in
// RecycleBin/. Tracks hold a pointer to them to find the vehicles they use.

#include "projects/GProject.h"

#include <memory>
#include <vector>

struct ProjectLists {
    std::vector<std::unique_ptr<GProject>> projects;         // Projects/, in listing order
    std::vector<std::unique_ptr<GProject>> recycledProjects; // RecycleBin/
    bool recycleBinScanned = false;                          // recycledProjects was filled

    // The project of that kind in `projects` with that identity and its index there; null and
    // -1 when none.
    GProject* findProject(ProjectKind kind, const ProjectIdentity& id, int* index = nullptr) const;
};

// Lists baseFolder()/Projects (fromProjects) or baseFolder()/RecycleBin into its list, makes a
// project for every folder through its kind's makers (ProjectKinds.h), then lets every project
// listed find the projects it refers to. What earlier runs cut short left there (temporaries
// of project files, staging folders; platform/StaleLeftovers.h) is removed first.
void scanProjectFolders(ProjectLists& lists, bool fromProjects);
// Every project of both lists finds the projects it refers to again (after projects moved).
void linkAllProjects(ProjectLists& lists);
