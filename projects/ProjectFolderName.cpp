/*
 * Reads a project's kind and identity out of its folder name, and writes such names. The kind is
 * settled first, since it decides how many characters from the end are read; whatever stands
 * before them is ignored.
 */
#include "projects/ProjectFolderName.h"

#include <cstdio>

namespace {

constexpr std::size_t kTrackWindow = 16;   // YYYY-MM-DD_NNNNN
constexpr std::size_t kVehicleWindow = 24; // YYYY-MM-DD_NNNNN_vehicle

bool endsWith(const std::string& text, const char* word) {
    const std::string ending(word);
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// The number written by `count` digit characters from `first`.
std::int32_t digitsAt(const std::string& text, std::size_t first, std::size_t count) {
    std::int32_t value = 0;
    for (std::size_t i = first; i < first + count; ++i) {
        // At most five characters are read, so the sum stays far inside 32 bits whatever they are.
        value = value * 10 + (static_cast<unsigned char>(text[i]) - '0');
    }
    return value;
}

} // namespace

FolderKind folderKind(const std::string& folderName) {
    if (endsWith(folderName, "vehicle")) {
        return FolderKind::Vehicle;
    }
    if (endsWith(folderName, "texture")) {
        return FolderKind::Texture;
    }
    return FolderKind::RaceTrack;
}

ProjectIdentity identityFromFolderName(const std::string& folderName) {
    const std::size_t window =
        folderKind(folderName) == FolderKind::Vehicle ? kVehicleWindow : kTrackWindow;
    if (folderName.size() < window) {
        return {};
    }
    // With "my_2024-03-09_00012", 19 characters, start is 3: the year is read at 3, the month at
    // 8, the day at 11 and the number at 14.
    const std::size_t start = folderName.size() - window;
    return {digitsAt(folderName, start, 4), digitsAt(folderName, start + 5, 2),
            digitsAt(folderName, start + 8, 2), digitsAt(folderName, start + 11, 5)};
}

std::string formatFolderName(const LocalDate& date, int number, const std::string& suffix) {
    char name[64];
    // Zero padding keeps each field at the place identityFromFolderName reads: number 12 is
    // written "00012".
    std::snprintf(name, sizeof name, "%04d-%02d-%02d_%05d", date.year, date.month, date.day,
                  number);
    return name + suffix;
}
