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
//   photos-as-taken = no
//
// Rules:
//   - Blank lines, and lines whose first character other than a space is "#", are skipped.
//   - fullscreen, kiosk and photos-as-taken take yes or no (true and false, on and off, 1 and 0
//     also do). photos-as-taken is also written by the program when a child chooses how photos
//     of drawings are used (writeSetting).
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
#include <string_view>
#include <vector>

inline constexpr const char* kPhotosAsTakenSetting = "photos-as-taken";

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

// Sets one setting in a settings file, keeping every other line as it was: each line that sets
// `name` is replaced by "name = value", or the line is added at the end when none does. The
// file (and its folder) is made when missing, and written atomically. False, with why, when it
// cannot be read or written.
bool writeSetting(const std::filesystem::path& file, std::string_view name, std::string_view value,
                  std::string* why = nullptr);
