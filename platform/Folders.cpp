/*
 * Lists, creates, moves, copies and deletes folders through the error-code forms of
 * std::filesystem, turning failures into plain results. Links are tested for before folders and
 * files, because the other type tests follow them. copyFolderTree checks its two paths, hands the
 * recursion to copyFolderContents, and clears away a partial copy with removeFolderTree.
 * canWriteInto finds its answer by really writing a byte rather than by reading permissions.
 */
#include "platform/Folders.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

std::vector<std::string> listSubfolders(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
        return names;
    }
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        // A link may lead out of the folder; what it leads to is not ours to list or move.
        std::error_code typeError;
        if (name.empty() || name[0] == '.' || entry.is_symlink(typeError) ||
            !entry.is_directory(typeError)) {
            continue;
        }
        names.push_back(name);
    }
    // The system gives no order of its own; by name, dated folders list oldest first.
    std::sort(names.begin(), names.end());
    return names;
}

bool isFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool createFolder(const fs::path& path, FolderError* why) {
    std::error_code error;
    // create_directory returns false without an error when the folder is already there; the
    // `!error` case below reports that as Exists.
    const bool created = fs::create_directory(path, error) && !error;
    if (why != nullptr) {
        if (created) {
            *why = FolderError::None;
        } else if (!error || error == std::errc::file_exists) {
            *why = FolderError::Exists;
        } else if (error == std::errc::no_space_on_device || error.value() == EDQUOT) {
            *why = FolderError::NoRoom;
        } else {
            *why = FolderError::NotWritable;
        }
    }
    return created;
}

bool ensureFolder(const fs::path& path) {
    std::error_code error;
    fs::create_directories(path, error);
    // The result of create_directories does not answer the question, as it is also false for a
    // folder that already existed; looking afterwards does.
    return isFolder(path);
}

bool moveFolder(const fs::path& from, const fs::path& to) {
    std::error_code error;
    // rename() would quietly replace an empty folder at the destination.
    if (fs::exists(to, error) || !isFolder(from)) {
        return false;
    }
    // A rename cannot cross to another file system; it fails there and nothing is copied instead.
    fs::rename(from, to, error);
    return !error;
}

bool removeFolderTree(const fs::path& path) {
    std::error_code error;
    // A path that does not exist is no error to remove_all, so deleting a missing folder succeeds.
    fs::remove_all(path, error);
    return !error;
}

namespace {

// Makes `to` itself, then fills it, calling itself for each subfolder. The first failure ends the
// whole copy and leaves the partial result for copyFolderTree to remove. Entries that are neither
// folders nor plain files, such as pipes, are passed over.
bool copyFolderContents(const fs::path& from, const fs::path& to) {
    if (!createFolder(to)) {
        return false;
    }
    std::error_code error;
    fs::directory_iterator entry(from, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const fs::path target = to / entry->path().filename();
        std::error_code typeError;
        if (entry->is_symlink(typeError)) {
            continue;
        }
        if (entry->is_directory(typeError)) {
            if (!copyFolderContents(entry->path(), target)) {
                return false;
            }
        } else if (entry->is_regular_file(typeError)) {
            std::error_code copyError;
            if (!fs::copy_file(entry->path(), target, copyError) || copyError) {
                return false;
            }
        }
    }
    // A failed listing also ends the loop, so the error tells a complete copy from one cut short.
    return !error;
}

} // namespace

bool copyFolderTree(const fs::path& from, const fs::path& to) {
    std::error_code error;
    // Turning down an existing `to` before any copying keeps the clean-up below from deleting it.
    if (fs::exists(to, error) || !isFolder(from)) {
        return false;
    }
    if (!copyFolderContents(from, to)) {
        removeFolderTree(to);
        return false;
    }
    return true;
}

bool canWriteInto(const fs::path& folder) {
    std::string pattern = (folder / ".write-test-XXXXXX").string();
    // mkstemp writes the name it made into `pattern`, which unlink needs afterwards.
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        return false;
    }
    // An empty file needs no room; one byte needs a block of the disk and of the quota.
    const char byte = 'q';
    const bool written = ::write(descriptor, &byte, 1) == 1;
    // Some file systems report a failed write only on closing, so both results count.
    const bool closed = ::close(descriptor) == 0;
    ::unlink(pattern.c_str());
    return written && closed;
}
