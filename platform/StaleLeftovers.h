#pragma once
// What a run cut short (a crash, a kill, a power cut) leaves in the program's folders, and its
// removal when the next run lists them. Only the program's own leftovers go, recognised by the
// exact names it gives them, and only when they were last changed before this run began, so
// nothing that this run is writing and nothing of anyone else's is ever touched:
//   - temporaries of writeFileAtomically (".landscape.png.a1B2c3") of the files named,
//   - staging folders (".staging.a1B2c3"), in which whole projects are put together before
//     they are moved to where they are listed.

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

// When this run began, by the file system's clock.
std::filesystem::file_time_type processStartTime();
// Makes a new, empty staging folder inside `folder`; nothing when it cannot be made.
std::optional<std::filesystem::path> makeStagingFolder(const std::filesystem::path& folder);
// Removes from `folder` the temporaries of writes of the files named in `targets` that are
// older than this run: plain files only, never links or folders. How many went.
int removeStaleTemporaries(const std::filesystem::path& folder,
                           std::span<const std::string_view> targets);
// Removes from `folder` the staging folders older than this run, with what is in them (never
// following links). How many went.
int removeStaleStagingFolders(const std::filesystem::path& folder);
