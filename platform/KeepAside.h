#pragma once
// Keeping a file the program cannot use beside itself under a new name before anything is
// written over it, so that a grown-up (or a later Quillory) may still mend it. The kept file is
// never overwritten: when its name is taken, the next free one is used.

#include <filesystem>
#include <optional>
#include <string>

// Keeps `file` as `file` + `mark` ("metaData.mdt.damaged"), or, when that name is taken, as
// `file` + `mark` + ".2", ".3", ... The bytes stay exactly as they were (a link, a folder or a
// file nobody may read included), and `file` itself stays in place. The name it is kept under,
// or nothing when it could not be kept (then nothing changed).
std::optional<std::filesystem::path> keepFileAside(const std::filesystem::path& file,
                                                   const std::string& mark);
