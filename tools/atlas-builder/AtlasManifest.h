#pragma once
// The manifest of one atlas folder (manifest.txt): the atlas size and, one entry a line, the
// pictures that go into it. Words are separated by spaces; a word that begins with '#' starts
// a comment, except the colour of a text entry.
//
//   size W H                                low-resolution size, powers of two; first entry
//   icon NAME [at X Y]                      NAME.svg, packed, or pinned with its top-left at X Y
//   mirror NAME SOURCE x|y|xy               another record showing SOURCE's pixels mirrored
//   text NAME W H SIZE #rrggbb left|centre WORDS...   a picture of text ("\n" breaks a line)
//   font FILE sans-bold|mono SIZE           glyphs 33..126 and their FILE beside the atlas

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct IconEntry {
    std::string name;                      // the icon's name and the stem of its SVG file
    std::optional<std::array<int, 2>> pin; // top-left corner in low-res pixels, when pinned
};

struct MirrorEntry {
    std::string name;     // the extra record's name
    std::string source;   // the icon or text picture whose pixels it shows
    bool mirrorX = false; // left-right
    bool mirrorY = false; // top-bottom
};

struct TextEntry {
    std::string name;
    int boxWidth = 0;                                 // low-res pixels
    int boxHeight = 0;                                // low-res pixels
    int size = 0;                                     // font size in low-res pixels
    std::array<std::uint8_t, 3> colour{};             // red, green, blue
    bool centred = false;                             // each line centred, else left-aligned
    std::vector<std::vector<std::string>> paragraphs; // words, split at each "\n"
};

enum class FontFace { SansBold, Mono };

struct FontEntry {
    std::string fileName; // the .fnt file written beside the atlas
    FontFace face = FontFace::SansBold;
    int size = 0; // pixel size in low-res units
};

struct ManifestEntry {
    int line = 0; // where it was written, for messages
    std::variant<IconEntry, MirrorEntry, TextEntry, FontEntry> content;
};

class AtlasManifest {
public:
    static constexpr int kMaxSide = 8192;    // low-res pixels; the hi image is twice that
    static constexpr int kMaxTextSize = 256; // font sizes, low-res pixels
    static constexpr long kMaxFileBytes = 1 << 20;

    // Reads the manifest. On any mistake returns false and adds one message per mistake to
    // `errors`, each naming the file and line.
    bool read(const std::filesystem::path& manifestPath, std::vector<std::string>& errors);

    // "file:line: message", the form every builder error takes.
    std::string where(int line) const;

    std::filesystem::path path;         // the manifest file
    int width = 0;                      // low-res pixels
    int height = 0;                     // low-res pixels
    std::vector<ManifestEntry> entries; // in the order written
};
