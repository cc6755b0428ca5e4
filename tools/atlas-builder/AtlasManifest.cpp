#include "AtlasManifest.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// A line split into words; a word beginning with '#' ends the line, except at `keepIndex`
// (the colour of a text entry, which begins with '#' itself).
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream stream(line);
    std::string word;
    while (stream >> word) {
        const bool isTextColour = words.size() == 5 && words[0] == "text";
        if (word[0] == '#' && !isTextColour) {
            break;
        }
        words.push_back(word);
    }
    return words;
}

bool parseInt(const std::string& word, int& value) {
    const char* end = word.data() + word.size();
    const auto [next, error] = std::from_chars(word.data(), end, value);
    return error == std::errc() && next == end;
}

bool isPowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// Names become file names and icon-list words: plain names only, nothing that could leave
// the folder or split a record.
bool isPlainName(const std::string& name) {
    if (name.empty() || name[0] == '.') {
        return false;
    }
    for (const char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

bool parseColour(const std::string& word, std::array<std::uint8_t, 3>& colour) {
    if (word.size() != 7 || word[0] != '#') {
        return false;
    }
    for (int channel = 0; channel < 3; ++channel) {
        unsigned value = 0;
        const char* first = word.data() + 1 + channel * 2;
        const auto [next, error] = std::from_chars(first, first + 2, value, 16);
        if (error != std::errc() || next != first + 2) {
            return false;
        }
        colour[static_cast<std::size_t>(channel)] = static_cast<std::uint8_t>(value);
    }
    return true;
}

// The words after a text entry's alignment, split into paragraphs at each "\n".
std::vector<std::vector<std::string>> splitParagraphs(const std::vector<std::string>& words,
                                                      std::size_t first) {
    std::string text;
    for (std::size_t i = first; i < words.size(); ++i) {
        text += (i > first ? " " : "") + words[i];
    }
    std::vector<std::vector<std::string>> paragraphs(1);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\\n", start);
        std::istringstream stream(text.substr(start, end - start));
        std::string word;
        while (stream >> word) {
            paragraphs.back().push_back(word);
        }
        if (end == std::string::npos) {
            break;
        }
        paragraphs.emplace_back();
        start = end + 2;
    }
    return paragraphs;
}

class LineParser {
public:
    LineParser(const AtlasManifest& manifest_, std::vector<std::string>& errors_)
        : manifest(manifest_), errors(errors_) {}

    bool fail(int line, const std::string& message) {
        errors.push_back(manifest.where(line) + ": " + message);
        return false;
    }

    bool number(int line, const std::string& word, const char* what, int low, int high,
                int& value) {
        if (!parseInt(word, value)) {
            return fail(line, std::string(what) + " '" + word + "' is not a whole number");
        }
        if (value < low || value > high) {
            return fail(line, std::string(what) + " " + word + " is outside " +
                                  std::to_string(low) + ".." + std::to_string(high));
        }
        return true;
    }

    bool name(int line, const std::string& word) {
        if (!isPlainName(word)) {
            return fail(line,
                        "'" + word + "' is not a plain name (letters, digits, '_', '-', '.')");
        }
        return true;
    }

    std::optional<ManifestEntry> icon(int line, const std::vector<std::string>& words) {
        IconEntry entry;
        if ((words.size() != 2 && words.size() != 5) || (words.size() == 5 && words[2] != "at")) {
            fail(line, "expected 'icon NAME' or 'icon NAME at X Y'");
            return std::nullopt;
        }
        if (!name(line, words[1])) {
            return std::nullopt;
        }
        entry.name = words[1];
        if (words.size() == 5) {
            std::array<int, 2> pin{};
            if (!number(line, words[3], "X", -kLimit, kLimit, pin[0]) ||
                !number(line, words[4], "Y", -kLimit, kLimit, pin[1])) {
                return std::nullopt;
            }
            entry.pin = pin;
        }
        return ManifestEntry{line, entry};
    }

    std::optional<ManifestEntry> mirror(int line, const std::vector<std::string>& words) {
        if (words.size() != 4) {
            fail(line, "expected 'mirror NAME SOURCE x|y|xy'");
            return std::nullopt;
        }
        MirrorEntry entry;
        if (!name(line, words[1]) || !name(line, words[2])) {
            return std::nullopt;
        }
        entry.name = words[1];
        entry.source = words[2];
        const std::string& axes = words[3];
        if (axes != "x" && axes != "y" && axes != "xy") {
            fail(line, "the mirror direction '" + axes + "' is not x, y or xy");
            return std::nullopt;
        }
        entry.mirrorX = axes.find('x') != std::string::npos;
        entry.mirrorY = axes.find('y') != std::string::npos;
        return ManifestEntry{line, entry};
    }

    std::optional<ManifestEntry> text(int line, const std::vector<std::string>& words) {
        if (words.size() < 8) {
            fail(line, "expected 'text NAME W H SIZE #rrggbb left|centre WORDS...'");
            return std::nullopt;
        }
        TextEntry entry;
        if (!name(line, words[1]) ||
            !number(line, words[2], "W", 1, AtlasManifest::kMaxSide, entry.boxWidth) ||
            !number(line, words[3], "H", 1, AtlasManifest::kMaxSide, entry.boxHeight) ||
            !number(line, words[4], "SIZE", 1, AtlasManifest::kMaxTextSize, entry.size)) {
            return std::nullopt;
        }
        entry.name = words[1];
        if (!parseColour(words[5], entry.colour)) {
            fail(line, "the colour '" + words[5] + "' is not #rrggbb");
            return std::nullopt;
        }
        if (words[6] != "left" && words[6] != "centre") {
            fail(line, "the alignment '" + words[6] + "' is not left or centre");
            return std::nullopt;
        }
        entry.centred = words[6] == "centre";
        entry.paragraphs = splitParagraphs(words, 7);
        bool hasWords = false;
        for (const auto& paragraph : entry.paragraphs) {
            hasWords = hasWords || !paragraph.empty();
        }
        if (!hasWords) {
            fail(line, "text '" + entry.name + "' has no words");
            return std::nullopt;
        }
        return ManifestEntry{line, entry};
    }

    std::optional<ManifestEntry> font(int line, const std::vector<std::string>& words) {
        if (words.size() != 4) {
            fail(line, "expected 'font FILE sans-bold|mono SIZE'");
            return std::nullopt;
        }
        FontEntry entry;
        if (!name(line, words[1]) ||
            !number(line, words[3], "SIZE", 1, AtlasManifest::kMaxTextSize, entry.size)) {
            return std::nullopt;
        }
        entry.fileName = words[1];
        if (words[2] == "sans-bold") {
            entry.face = FontFace::SansBold;
        } else if (words[2] == "mono") {
            entry.face = FontFace::Mono;
        } else {
            fail(line, "the font face '" + words[2] + "' is not sans-bold or mono");
            return std::nullopt;
        }
        return ManifestEntry{line, entry};
    }

private:
    static constexpr int kLimit = 1 << 20; // pin coordinates are checked against the image later

    const AtlasManifest& manifest;
    std::vector<std::string>& errors;
};

const std::string* pictureName(const ManifestEntry& entry) {
    if (const auto* icon = std::get_if<IconEntry>(&entry.content)) {
        return &icon->name;
    }
    if (const auto* mirror = std::get_if<MirrorEntry>(&entry.content)) {
        return &mirror->name;
    }
    if (const auto* text = std::get_if<TextEntry>(&entry.content)) {
        return &text->name;
    }
    return nullptr;
}

} // namespace

std::string AtlasManifest::where(int line) const {
    return path.string() + ":" + std::to_string(line);
}

bool AtlasManifest::read(const std::filesystem::path& manifestPath,
                         std::vector<std::string>& errors) {
    path = manifestPath;
    const std::size_t errorsBefore = errors.size();
    std::error_code error;
    const auto fileSize = std::filesystem::file_size(path, error);
    std::ifstream file(path);
    if (error || !file) {
        errors.push_back(path.string() + ": cannot be read");
        return false;
    }
    if (fileSize > static_cast<std::uintmax_t>(kMaxFileBytes)) {
        errors.push_back(path.string() + ": is larger than a manifest can be");
        return false;
    }

    LineParser parser(*this, errors);
    bool sizeSeen = false;
    std::string text;
    for (int line = 1; std::getline(file, text); ++line) {
        const std::vector<std::string> words = splitWords(text);
        if (words.empty()) {
            continue;
        }
        const std::string& keyword = words[0];
        if (keyword == "size") {
            if (sizeSeen || !entries.empty()) {
                parser.fail(line, "'size' must be the first entry, and only one");
            } else if (words.size() != 3) {
                parser.fail(line, "expected 'size W H'");
            } else if (parser.number(line, words[1], "W", 1, kMaxSide, width) &&
                       parser.number(line, words[2], "H", 1, kMaxSide, height) &&
                       (!isPowerOfTwo(width) || !isPowerOfTwo(height))) {
                parser.fail(line, "the atlas size must be powers of two");
            }
            sizeSeen = true;
            continue;
        }
        if (!sizeSeen) {
            parser.fail(line, "the first entry must be 'size W H'");
            sizeSeen = true; // said once
        }
        std::optional<ManifestEntry> entry;
        if (keyword == "icon") {
            entry = parser.icon(line, words);
        } else if (keyword == "mirror") {
            entry = parser.mirror(line, words);
        } else if (keyword == "text") {
            entry = parser.text(line, words);
        } else if (keyword == "font") {
            entry = parser.font(line, words);
        } else {
            parser.fail(line, "unknown entry '" + keyword + "'");
        }
        if (entry) {
            entries.push_back(std::move(*entry));
        }
    }
    if (!sizeSeen) {
        errors.push_back(path.string() + ": has no 'size W H' entry");
    }

    // Names are unique, and mirrors show pictures that this manifest draws.
    std::map<std::string, const ManifestEntry*> pictures;
    std::map<std::string, int> fontFiles;
    for (const ManifestEntry& entry : entries) {
        if (const std::string* name = pictureName(entry)) {
            const auto [existing, added] = pictures.emplace(*name, &entry);
            if (!added) {
                parser.fail(entry.line, "the name '" + *name + "' is already used on line " +
                                            std::to_string(existing->second->line));
            }
        } else {
            const std::string& fileName = std::get<FontEntry>(entry.content).fileName;
            const auto [existing, added] = fontFiles.emplace(fileName, entry.line);
            if (!added) {
                parser.fail(entry.line, "the font file '" + fileName +
                                            "' is already written on line " +
                                            std::to_string(existing->second));
            }
        }
    }
    for (const ManifestEntry& entry : entries) {
        if (const auto* mirror = std::get_if<MirrorEntry>(&entry.content)) {
            const auto source = pictures.find(mirror->source);
            if (source == pictures.end()) {
                parser.fail(entry.line, "mirror '" + mirror->name +
                                            "': there is no icon or text '" + mirror->source + "'");
            } else if (std::holds_alternative<MirrorEntry>(source->second->content)) {
                parser.fail(entry.line, "mirror '" + mirror->name +
                                            "': the source must be an icon or text, not a mirror");
            }
        }
    }
    return errors.size() == errorsBefore;
}
