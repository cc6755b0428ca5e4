#pragma once
// How projects of each kind are made, so that listing folders and creating projects need not
// know the kinds: every kind registers its makers once at start-up (app/ProjectKindRegistration).
//
// Rules:
//   - A folder of a kind without makers is left unlisted.
//   - The makers of a kind are registered once; registering again replaces them.

#include "projects/GProject.h"
#include "projects/NewProject.h"
#include "projects/ProjectFolderName.h"

#include <memory>
#include <string>

struct ProjectLists;

struct ProjectKindMakers {
    // A project for the folder `folderName` found in Projects/ (inProjects) or RecycleBin/,
    // loaded from its files.
    std::unique_ptr<GProject> (*listed)(ProjectLists& lists, const std::string& folderName,
                                        bool inProjects) = nullptr;
    // A new project in the folder just made, not saved yet.
    std::unique_ptr<GProject> (*created)(ProjectLists& lists, const std::string& folderName,
                                         NewProject what) = nullptr;
};

void registerProjectKind(FolderKind kind, const ProjectKindMakers& makers);
// The makers of a kind; both null when none were registered.
const ProjectKindMakers& projectKindMakers(FolderKind kind);
// The folder kind a new project of this request makes, and the suffix of its folder's name.
FolderKind folderKindOf(NewProject what);
