#pragma once
// What a teacher may change: the addresses the program hands to the desktop, how its window is
// shown, and whether photographed drawings are straightened. Decided at start-up from the
// settings files and the command line; only a child's choice about photos changes later
// (rememberPhotosAsTaken).

#include "app/Settings.h"

#include <filesystem>
#include <string>

struct ProgramSettings {
    std::string websiteAddress = kMakerWebsiteAddress;              // the website button opens it
    std::string competitionEmailAddress = kCompetitionEmailAddress; // competition entries
    bool fullScreen = false;    // the window covers the screen, without a frame
    bool kiosk = false;         // full screen, and nothing is offered that leaves the program
    bool photosAsTaken = false; // a photographed drawing is used as it was taken, not straightened
    // Where a change made in the program is written (the user's own settings file); empty:
    // such a change lasts for this run only.
    std::filesystem::path writtenTo;
};

// The settings of this run; the built-in values until start-up sets them.
const ProgramSettings& programSettings();
void setProgramSettings(const ProgramSettings& settings);
// The child's choice to use photographed drawings as they were taken (or to straighten them
// again): it holds at once, and is written into the settings file `writtenTo` names so that
// the next run keeps it. False, with why, when the file could not be written (the choice still
// holds for this run).
bool rememberPhotosAsTaken(bool asTaken, std::string* why = nullptr);
