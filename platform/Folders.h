#pragma once
// The folder services the project lists need: listing the folders inside a folder, creating,
// moving and deleting folders, and reading and replacing whole files. Every call reports failure
// by its result and never throws.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The names of the folders directly inside `folder`, sorted byte-wise, leaving out plain files
// and names that begin with "."; empty when the folder is missing or cannot be read.
std::vector<std::string> listSubfolders(const std::filesystem::path& folder);
bool isFolder(const std::filesystem::path& path);
// Creates `path` as a new folder; false when it already exists or cannot be made.
bool createFolder(const std::filesystem::path& path);
// Creates `path` and any missing parents; true when the folder exists afterwards.
bool ensureFolder(const std::filesystem::path& path);
// Moves a folder to a new path on the same disk; false when something is already there.
bool moveFolder(const std::filesystem::path& from, const std::filesystem::path& to);
// Deletes a folder with everything in it.
bool removeFolderTree(const std::filesystem::path& path);

// Reads the whole file when it is at most maxBytes long.
bool readWholeFile(const std::filesystem::path& path, std::int64_t maxBytes,
                   std::vector<std::uint8_t>& bytes);
// Reads the first `count` bytes of a file (fewer when the file is shorter).
bool readFileStart(const std::filesystem::path& path, std::size_t count,
                   std::vector<std::uint8_t>& bytes);
// Writes the bytes to a temporary file beside `path` and then puts it in place of `path`, so
// that a failed write leaves the previous file as it was.
bool replaceFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);
