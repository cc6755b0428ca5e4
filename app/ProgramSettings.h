#pragma once
// What a teacher may change: the addresses the program hands to the desktop, and how its
// window is shown. Decided once at start-up from the settings files and the command line, then
// only read.

#include "app/Settings.h"

#include <string>

struct ProgramSettings {
    std::string websiteAddress = kMakerWebsiteAddress;              // the website button opens it
    std::string competitionEmailAddress = kCompetitionEmailAddress; // competition entries
    bool fullScreen = false; // the window covers the screen, without a frame
    bool kiosk = false;      // full screen, and nothing is offered that leaves the program
};

// The settings of this run; the built-in values until start-up sets them.
const ProgramSettings& programSettings();
void setProgramSettings(const ProgramSettings& settings);
