#pragma once
// Tracks and vehicles whose every stored field and picture follow from a version number, for
// the tests that save a project over and over and then ask which version each file holds.
// Making a version touches no graphics card, so a forked child process can make and save them.

#include <filesystem>

class GMapProject;
class G3DModelProject;

// Gives the track version `version` of its stored fields, picture and thumbnail.
void makeTrackVersion(GMapProject& track, int version);
// Gives the vehicle version `version` of its mesh, settings, drawing and thumbnail.
void makeVehicleVersion(G3DModelProject& vehicle, int version);

// The files of each kind, in the order the program writes them after a picture changes.
inline constexpr const char* kTrackFiles[3] = {"landscape.png", "landscapeThumbnail.png",
                                               "metaData.mdt"};
inline constexpr const char* kVehicleFiles[3] = {"thumbnail.png", "landscape.png", "metaData.mdt"};
// Writes them in that order; false when any write failed (the rest are still tried).
bool saveTrackFiles(GMapProject& track);
bool saveVehicleFiles(G3DModelProject& vehicle);

// The version a file of a track or vehicle folder holds whole, or -1 when it holds none of them
// (missing, cut short, damaged, or not exactly as that version writes it).
int trackFileVersion(const std::filesystem::path& folder, const char* file);
int vehicleFileVersion(const std::filesystem::path& folder, const char* file);
