#pragma once
// The program's settings. There is no configuration file: these are fixed when it is built.
//
// Rules:
//   - The competition address is also drawn in the "emailAddress" picture of "Marrowby2_RGBA";
//     change both together.
//   - Documents are named relative to the base folder, which holds Resources/.

// Where the maker's website lives; the home screen's website button opens it.
inline constexpr const char* kMakerWebsiteAddress = "https://www.quillory.org";
// Where competition entries are sent.
inline constexpr const char* kCompetitionEmailAddress = "competition@quillory.org";
// The user guide, inside the base folder.
inline constexpr const char* kUserGuideDocument = "Resources/UserGuide.pdf";
