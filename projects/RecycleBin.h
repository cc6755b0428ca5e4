#pragma once
// Moving projects between Projects/ and RecycleBin/ and emptying the bin, keeping the
// application's two lists and the disk in step.
//
// Rules:
//   - A project is in exactly one list (in recycledProjects only once the bin was scanned), and
//     its inProjects flag says where its folder is.
//   - A move that fails leaves the folder, the flag and both lists as they were.
//   - Emptying deletes only folders that lie directly inside RecycleBin/; a symbolic link there
//     is removed as a link, never followed. A folder that cannot be deleted stays listed.
//   - After every change the buildings of every track look their models up again, so no
//     building points at a vehicle that left the project list.

#include "projects/ProjectLists.h"

#include <filesystem>

// Moves the project's folder into RecycleBin/ and the project out of `projects`, into
// `recycledProjects` when the bin was scanned (otherwise the scan will find the folder). The
// project is destroyed in that case, so callers drop their pointers to it. False when the
// project is not in `projects` or its folder could not be moved.
bool recycleProject(ProjectLists& lists, GProject* project);
// Moves a recycled project's folder back into Projects/ and the project to the end of
// `projects`. False (and nothing changed) when it is not in `recycledProjects` or the move fails.
bool restoreProject(ProjectLists& lists, GProject* project);
// Deletes the folder of every recycled project and empties `recycledProjects`, except for the
// projects whose folder is still there afterwards.
void emptyRecycleBin(ProjectLists& lists);
// Deletes `folder` with everything in it when it lies directly inside `bin` (after resolving
// links in both parents); a link is removed, not followed. True when nothing is left there.
bool deleteFolderInsideBin(const std::filesystem::path& bin, const std::filesystem::path& folder);
