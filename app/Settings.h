#pragma once
// The program's settings as built. A teacher may change some of them in a settings file
// (SettingsFile.h); these are the values used when no file says otherwise.
//
// Rules:
//   - The competition address is also drawn in the "emailAddress" picture of "Marrowby2_RGBA";
//     change both together.
//   - Documents are named relative to the data folder, which holds Resources/.

// Where the maker's website lives; the home screen's website button opens it.
inline constexpr const char* kMakerWebsiteAddress = "https://www.quillory.org";
// Where competition entries are sent.
inline constexpr const char* kCompetitionEmailAddress = "competition@quillory.org";
// The user guide, inside the data folder.
inline constexpr const char* kUserGuideDocument = "Resources/UserGuide.pdf";

// The settings files: the user's own, inside $XDG_CONFIG_HOME, then the computer's.
inline constexpr const char* kUserSettingsFile = "quillory/quillory.conf";
inline constexpr const char* kSystemSettingsFile = "/etc/quillory/quillory.conf";
