#pragma once
// Reads the user guide's plain-text source (its format is described at the top of
// assets/documents/UserGuide.txt) into pages of blocks. The source is checked as hostile input:
// any line the format does not allow stops the reading with its line number and the reason.

#include "GuideDocument.h"

#include <optional>
#include <string>
#include <string_view>

struct SourceError {
    int line = 0; // 1-based; 0 when the fault belongs to the file as a whole
    std::string message;
};

struct ParsedGuide {
    std::optional<GuideDocument> document; // set when the source was read
    SourceError error;                     // why not, otherwise
};

ParsedGuide parseGuide(std::string_view source);

// Limits that keep a hostile source from asking for unbounded work.
inline constexpr std::size_t kMaxGuideSourceBytes = 1 << 20;
inline constexpr int kMaxGuidePages = 200;
inline constexpr double kMinPictureHeightMm = 10;
inline constexpr double kMaxPictureHeightMm = 240;
