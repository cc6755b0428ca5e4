/*
 * Copies sample projects into a user's folder and keeps a list of the names already dealt with.
 * offerSampleProjects() loads the list into a set, skips the names in it, copies or recognises the
 * others, and writes the set back once at the end if it grew.
 */
#include "projects/SampleOffer.h"

#include "platform/AtomicFile.h"
#include "platform/FileReading.h"
#include "platform/Folders.h"
#include "projects/ProjectFolders.h"

#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Far more than any number of samples' names.
constexpr std::uintmax_t kMaxListBytes = 64 * 1024;

// The names in the list; false when a list is there but cannot be read, in which case nothing
// may be offered (it could bring back samples the child threw away).
bool readOfferedNames(const fs::path& file, std::set<std::string>& names) {
    std::error_code error;
    // No list at all is the normal first start: the set stays empty and every sample is new.
    if (!fs::exists(fs::symlink_status(file, error))) {
        return true;
    }
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!readWholeFile(file, kMaxListBytes, bytes, why, Links::Refuse)) {
        return false;
    }
    std::string line;
    for (const std::uint8_t byte : bytes) {
        if (byte == '\n') {
            if (!line.empty()) {
                names.insert(line);
            }
            line.clear();
        } else {
            line += static_cast<char>(byte);
        }
    }
    // A last line without a newline still counts, and blank lines are skipped, so "a", an empty
    // line and an unterminated "b" give two names.
    if (!line.empty()) {
        names.insert(line);
    }
    return true;
}

bool writeOfferedNames(const fs::path& file, const std::set<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += name + '\n';
    }
    // The whole set is written anew, in sorted order, replacing the earlier list.
    return writeFileAtomically(file,
                               {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

} // namespace

bool offerSampleProjects(const fs::path& samplesFolder, const fs::path& user) {
    const fs::path listFile = user / kOfferedSamplesFile;
    std::set<std::string> offered;
    if (!readOfferedNames(listFile, offered)) {
        return false;
    }
    bool complete = true;
    bool changed = false;
    for (const std::string& name : listSubfolders(samplesFolder)) {
        if (offered.count(name) != 0) {
            continue;
        }
        const bool present =
            isFolder(user / "Projects" / name) || isFolder(user / "RecycleBin" / name);
        // A folder already present is recorded without copying. This also covers a run whose list
        // could not be written: the copies it left are recognised next time.
        if (present || copyProjectFolder(samplesFolder / name, user / "Projects")) {
            offered.insert(name);
            changed = true;
        } else {
            // One failed copy does not stop the loop; the remaining samples are still tried and
            // recorded, and the caller learns of the failure from the result.
            complete = false;
        }
    }
    if (changed && !writeOfferedNames(listFile, offered)) {
        return false;
    }
    return complete;
}
