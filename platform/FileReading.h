#pragma once
// Reading files the program finds on the disk, all of which may have been changed behind its
// back: only a plain file is read (a folder, a pipe or a device could block or never end),
// never more than the caller's limit, and with Links::Refuse a symbolic link is not followed,
// so a link planted in a project folder cannot make the program read a file elsewhere.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

enum class Links {
    Follow, // installation files and the user's own pictures may be links
    Refuse, // project files never are: the program only ever writes plain files there
};

// The whole file. False, with a reason, when it is missing, not a plain file, a link that is
// refused, larger than maxBytes or cannot be read.
bool readWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                   std::vector<std::uint8_t>& bytes, std::string& error,
                   Links links = Links::Follow);
// At most the first `count` bytes of the file (fewer when it is shorter), with the same checks.
bool readFileStart(const std::filesystem::path& path, std::size_t count,
                   std::vector<std::uint8_t>& bytes, std::string& error,
                   Links links = Links::Follow);
