#pragma once
// The sample projects an installed program brings, offered to each user once: the first start
// copies them into the user's Projects/, and a list in the user's folder records which were
// offered, so that a sample the child has thrown away (or emptied from the recycle bin) never
// comes back. Samples added by a later version of the program are offered when they first
// appear.
//
// Rules:
//   - A sample whose folder name is already in the user's Projects/ or RecycleBin/ counts as
//     offered and is not copied over it.
//   - A sample that cannot be copied (a full disk) is not recorded, so the next start tries
//     again; nothing half-copied is ever listed.

#include <filesystem>

// The list of offered samples, one folder name a line, in the user's folder.
inline constexpr const char* kOfferedSamplesFile = "samples-offered";

// Offers the projects of samplesFolder (the installation's Projects/) to the user's folder
// `user`. False when a sample could not be copied or the list could not be written.
bool offerSampleProjects(const std::filesystem::path& samplesFolder,
                         const std::filesystem::path& user);
