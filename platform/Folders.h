#pragma once
// The folder services the project lists need: listing the folders inside a folder, creating,
// moving and deleting folders. Every call reports failure by its result and never throws.

#include <filesystem>
#include <string>
#include <vector>

// The names of the folders directly inside `folder`, sorted byte-wise, leaving out plain files,
// symbolic links (even to folders) and names that begin with "."; empty when the folder is
// missing or cannot be read.
std::vector<std::string> listSubfolders(const std::filesystem::path& folder);
bool isFolder(const std::filesystem::path& path);
// Why a folder could not be made.
enum class FolderError {
    None,
    Exists,      // something of that name is already there
    NoRoom,      // the disk or the user's quota is full
    NotWritable, // the folder it goes in is read-only, missing (a dangling link) or not ours
};
// Creates `path` as a new folder; false when it already exists or cannot be made, and then,
// when `why` is given, the reason.
bool createFolder(const std::filesystem::path& path, FolderError* why = nullptr);
// Creates `path` and any missing parents; true when the folder exists afterwards.
bool ensureFolder(const std::filesystem::path& path);
// Moves a folder to a new path on the same disk; false when something is already there.
bool moveFolder(const std::filesystem::path& from, const std::filesystem::path& to);
// Deletes a folder with everything in it.
bool removeFolderTree(const std::filesystem::path& path);
// Copies a folder with everything in it to `to`, which must not exist yet; symbolic links
// inside are left out. A copy that fails half-way is removed again.
bool copyFolderTree(const std::filesystem::path& from, const std::filesystem::path& to);
// Whether a new file with something in it can be written into `folder` now: false when the
// folder is missing, read-only, or on a full disk or an exhausted quota. Leaves nothing behind.
bool canWriteInto(const std::filesystem::path& folder);
