#pragma once
// Project folder names: YYYY-MM-DD_NNNNN plus a suffix that gives the kind. A race track has no
// suffix, a vehicle (and a sculpted model) "_vehicle", and a texture folder's name ends in
// "texture".

#include "platform/LocalDate.h"
#include "projects/ProjectIdentity.h"

#include <string>

enum class FolderKind {
    RaceTrack, // any name that ends in neither of the two words below
    Vehicle,   // the name ends in "vehicle"
    Texture,   // the name ends in "texture"
};

inline constexpr const char* kVehicleSuffix = "_vehicle";
// A vehicle folder holding this file is a sculpture: the file keeps its relief.
inline constexpr const char* kReliefFileName = "relief.heights";

FolderKind folderKind(const std::string& folderName);
// The identity read at fixed places from the end of the name: the 24 characters before the end
// for a vehicle (YYYY-MM-DD_NNNNN_vehicle), the last 16 otherwise (YYYY-MM-DD_NNNNN). Each
// digit counts as its character code minus that of "0"; separators are not looked at. A name
// shorter than its window has the identity 0, 0, 0, 0.
ProjectIdentity identityFromFolderName(const std::string& folderName);
// "YYYY-MM-DD_NNNNN" followed by the suffix.
std::string formatFolderName(const LocalDate& date, int number, const std::string& suffix);
