#pragma once
// The settings file a teacher writes for one user ($XDG_CONFIG_HOME/quillory/quillory.conf)
// or for everyone on the computer (/etc/quillory/quillory.conf). Plain text, one setting a
// line:
//
//   # Quillory for class 4
//   website-address = https://www.example.org/quillory
//   competition-email-address = entries@example.org
//   fullscreen = yes
//   kiosk = no
//
// Rules:
//   - Blank lines, and lines whose first character other than a space is "#", are skipped.
//   - fullscreen and kiosk take yes or no (true and false, on and off, 1 and 0 also do).
//   - website-address must be an http:// or https:// address and competition-email-address an
//     e-mail address (letters, digits and . _ + - on either side of one @); neither may hold
//     spaces.
//   - The files are read in the order given and a setting from an earlier file wins: the
//     user's own file over the computer's. Within one file a later line replaces an earlier one.
//   - Nothing in a file can stop the program. A missing file is passed over in silence; a file
//     that cannot be read, and every line that cannot be used, is ignored with one message
//     naming the file and the line. A setting name the program does not know is reported once,
//     however often it appears.

#include "app/ProgramSettings.h"

#include <filesystem>
#include <string>
#include <vector>

struct SettingsReading {
    ProgramSettings settings;          // the built-in values, with what the files changed
    std::vector<std::string> messages; // one sentence for each thing that was ignored
};

SettingsReading readSettingsFiles(const std::vector<std::filesystem::path>& files);

// One file as read: its name, for the messages, and its text.
struct SettingsText {
    std::string file;
    std::string text;
};
// The same rules over texts already read (readSettingsFiles reads, then uses this).
SettingsReading readSettingsTexts(const std::vector<SettingsText>& texts);
