/*
 * Turns settings files into one ProgramSettings, and writes a single setting back. For reading,
 * readSettingsFiles loads the bytes, readSettingsTexts gives each text to its own SettingsParser,
 * and the resulting FileSettings are merged before built-in values fill what is still empty. The
 * parsers share one set of unknown names and one message list, so results depend on the order of
 * the files. writeSetting does not use the parser: it copies raw lines, but splits and trims them
 * the same way, so it finds the lines the parser would take for that name.
 */
#include "app/SettingsFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileReading.h"
#include "platform/OpenDocument.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxFileBytes = 64 * 1024; // far more than a settings file needs
constexpr std::size_t kMaxAddressLength = 2000;
constexpr std::size_t kMaxEmailLength = 254;
constexpr std::size_t kMaxQuotedLength = 60; // of a value repeated in a message

// What one file sets; a setting it does not mention stays empty.
struct FileSettings {
    // Optional, so that "kiosk = no" in the user's file (set, false) differs from no mention at
    // all (empty) and can hold against "kiosk = yes" in the computer's file.
    std::optional<std::string> websiteAddress;
    std::optional<std::string> competitionEmailAddress;
    std::optional<bool> fullScreen;
    std::optional<bool> kiosk;
    std::optional<bool> photosAsTaken;
};

// The result is a view into the caller's text, which must outlive it. Carriage return counts as
// blank, so files with Windows line ends read the same.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Bytes from 0x80 up fail whether char is signed (they are negative) or unsigned (they are above
// 0x7F), so accented letters in UTF-8 are not printable here, nor is a tab. Empty text passes.
bool printable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c < 0x7F; });
}

// The value as the teacher wrote it, when it can be shown safely.
std::string quoted(std::string_view value) {
    if (!printable(value) || value.size() > kMaxQuotedLength) {
        return "the value given";
    }
    return "'" + std::string(value) + "'";
}

std::optional<bool> parseYesNo(std::string_view value) {
    std::string lower(value);
    // Only A to Z are changed, whatever the locale: 'Y' is 89, and 89 + 32 = 121 is 'y'.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    if (lower == "yes" || lower == "true" || lower == "on" || lower == "1") {
        return true;
    }
    if (lower == "no" || lower == "false" || lower == "off" || lower == "0") {
        return false;
    }
    return std::nullopt;
}

bool isWebAddress(std::string_view value) {
    const std::string_view scheme = value.rfind("https://", 0) == 0  ? "https://"
                                    : value.rfind("http://", 0) == 0 ? "http://"
                                                                     : "";
    return !scheme.empty() && value.size() <= kMaxAddressLength &&
           isOpenableAddress(std::string(value)) && value.size() > scheme.size() &&
           value[scheme.size()] != '/';
}

bool isEmailAddress(std::string_view value) {
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '+' || c == '-';
    };
    const std::size_t at = value.find('@');
    // Refusing an "@" at either end leaves the domain at least one character, which front() and
    // back() below need.
    if (at == std::string_view::npos || at == 0 || at + 1 == value.size() ||
        value.size() > kMaxEmailLength) {
        return false;
    }
    const std::string_view domain = value.substr(at + 1);
    // "@" is not an allowed character, so a second one fails in the domain: "a@b@c" splits into
    // "a" and "b@c". The domain needs no dot.
    return std::all_of(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(at), allowed) &&
           std::all_of(domain.begin(), domain.end(), allowed) && domain.front() != '.' &&
           domain.back() != '.';
}

// Reads one file's lines into `settings`, reporting each line it cannot use.
class SettingsParser {
public:
    // The set and the list are kept by reference and must outlive the parser; readSettingsTexts
    // owns the set and the reading that holds the list.
    SettingsParser(const std::string& file, std::set<std::string>& reportedNames,
                   std::vector<std::string>& messages)
        : file(file), reportedNames(reportedNames), messages(messages) {}

    FileSettings parse(std::string_view text) {
        FileSettings settings;
        int lineNumber = 0;
        while (!text.empty()) {
            // Blank and comment lines are counted too, so the number in a message matches the line
            // in an editor.
            ++lineNumber;
            // A last line without a newline gives npos, cut down to the size. For "a=1" end is 3,
            // and min(4, 3) removes all three characters, which ends the loop.
            const std::size_t end = std::min(text.find('\n'), text.size());
            parseLine(trimmed(text.substr(0, end)), lineNumber, settings);
            text.remove_prefix(std::min(end + 1, text.size()));
        }
        return settings;
    }

private:
    void ignore(int line, const std::string& why) {
        messages.push_back(file + ", line " + std::to_string(line) + ": " + why +
                           "; the line is ignored.");
    }

    void parseLine(std::string_view line, int lineNumber, FileSettings& settings) {
        if (line.empty() || line.front() == '#') {
            return;
        }
        // The first "=" splits the line, so a value may hold more of them. A "#" after the value
        // does not start a comment: "kiosk = yes # class 4" has the value "yes # class 4" and is
        // refused.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            ignore(lineNumber, "a setting is written as name = value");
            return;
        }
        const std::string_view name = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (name == "website-address") {
            setIf(isWebAddress(value), std::string(value), settings.websiteAddress, lineNumber,
                  "website-address must be an http:// or https:// address, not " + quoted(value));
        } else if (name == "competition-email-address") {
            setIf(isEmailAddress(value), std::string(value), settings.competitionEmailAddress,
                  lineNumber,
                  "competition-email-address must be an e-mail address, not " + quoted(value));
        } else if (std::optional<bool>* flagSetting = yesNoSetting(name, settings)) {
            const std::optional<bool> flag = parseYesNo(value);
            // The false from value_or is never stored, since setIf stores nothing when the flag is
            // empty.
            setIf(flag.has_value(), flag.value_or(false), *flagSetting, lineNumber,
                  std::string(name) + " takes yes or no, not " + quoted(value));
        } else if (name.empty() || !printable(name)) {
            ignore(lineNumber, "a setting is written as name = value");
        } else if (reportedNames.insert(std::string(name)).second) {
            // insert reports true for a new name only, so a repeat in this or a later file adds no
            // message.
            ignore(lineNumber, "Quillory has no setting called " + quoted(name));
        }
    }

    // Gives the field to fill, or null when the name is not a yes/no setting, which sends
    // parseLine on to its unknown-name branches.
    static std::optional<bool>* yesNoSetting(std::string_view name, FileSettings& settings) {
        if (name == "fullscreen") {
            return &settings.fullScreen;
        }
        if (name == "kiosk") {
            return &settings.kiosk;
        }
        if (name == kPhotosAsTakenSetting) {
            return &settings.photosAsTaken;
        }
        return nullptr;
    }

    // A refused value leaves the field alone: after "kiosk = yes", a line "kiosk = maybe" keeps
    // yes and adds a message. A good value overwrites, so the later line wins within a file.
    template <typename T>
    void setIf(bool good, T value, std::optional<T>& setting, int lineNumber,
               const std::string& why) {
        if (good) {
            setting = std::move(value);
        } else {
            ignore(lineNumber, why);
        }
    }

    std::string file;
    std::set<std::string>& reportedNames; // unknown names already reported, in any file
    std::vector<std::string>& messages;
};

// A setting from an earlier file stays.
template <typename T>
void keepEarlier(std::optional<T>& kept, const std::optional<T>& later) {
    if (!kept) {
        kept = later;
    }
}

} // namespace

SettingsReading readSettingsTexts(const std::vector<SettingsText>& texts) {
    SettingsReading reading;
    std::set<std::string> reportedNames;
    FileSettings chosen;
    for (const SettingsText& text : texts) {
        const FileSettings found =
            SettingsParser(text.file, reportedNames, reading.messages).parse(text.text);
        // Merging starts once the whole file is parsed; that keeps "last line wins" inside a file
        // apart from "first file wins" between files.
        keepEarlier(chosen.websiteAddress, found.websiteAddress);
        keepEarlier(chosen.competitionEmailAddress, found.competitionEmailAddress);
        keepEarlier(chosen.fullScreen, found.fullScreen);
        keepEarlier(chosen.kiosk, found.kiosk);
        keepEarlier(chosen.photosAsTaken, found.photosAsTaken);
    }
    ProgramSettings& settings = reading.settings;
    settings.websiteAddress = chosen.websiteAddress.value_or(settings.websiteAddress);
    settings.competitionEmailAddress =
        chosen.competitionEmailAddress.value_or(settings.competitionEmailAddress);
    settings.fullScreen = chosen.fullScreen.value_or(settings.fullScreen);
    settings.kiosk = chosen.kiosk.value_or(settings.kiosk);
    settings.photosAsTaken = chosen.photosAsTaken.value_or(settings.photosAsTaken);
    return reading;
}

SettingsReading readSettingsFiles(const std::vector<fs::path>& files) {
    std::vector<SettingsText> texts;
    std::vector<std::string> unreadable;
    for (const fs::path& file : files) {
        std::error_code error;
        if (!fs::exists(file, error)) {
            continue;
        }
        std::vector<std::uint8_t> bytes;
        std::string why;
        if (!readWholeFile(file, kMaxFileBytes, bytes, why)) {
            unreadable.push_back(file.string() + " " + why + "; its settings are ignored.");
            continue;
        }
        texts.push_back({file.string(), std::string(bytes.begin(), bytes.end())});
    }
    SettingsReading reading = readSettingsTexts(texts);
    // These were collected apart because the reading exists only after all texts are parsed; they
    // go in front of the messages about lines.
    reading.messages.insert(reading.messages.begin(), unreadable.begin(), unreadable.end());
    return reading;
}

bool writeSetting(const fs::path& file, std::string_view name, std::string_view value,
                  std::string* why) {
    std::string text;
    std::error_code error;
    if (fs::exists(file, error)) {
        std::vector<std::uint8_t> bytes;
        std::string reason;
        // Going on with empty text would replace the teacher's whole file with a single line, so
        // an unreadable file ends the change here.
        if (!readWholeFile(file, kMaxFileBytes, bytes, reason)) {
            if (why != nullptr) {
                *why = file.string() + " " + reason;
            }
            return false;
        }
        text.assign(bytes.begin(), bytes.end());
    }
    const std::string setting = std::string(name) + " = " + std::string(value);
    std::string written;
    bool replaced = false;
    // `rest` and the views cut from it point into `text`, which must stay unchanged during the
    // loop; the new content grows in `written`.
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        const std::string_view content = trimmed(line);
        const std::size_t equals = content.find('=');
        const bool setsName = !content.empty() && content.front() != '#' &&
                              equals != std::string_view::npos &&
                              trimmed(content.substr(0, equals)) == name;
        // Every matching line is replaced, not just the first: the last one wins on reading, so an
        // old line further down would undo the change.
        written += setsName ? setting : std::string(line);
        // Also ends a last line that had no newline, so a setting added below starts on a line of
        // its own.
        written += '\n';
        replaced = replaced || setsName;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    if (!replaced) {
        written += setting + '\n';
    }
    // The error is not looked at; the result of the write decides what is returned.
    fs::create_directories(file.parent_path(), error);
    const auto* first = reinterpret_cast<const std::uint8_t*>(written.data());
    return writeFileAtomically(file, {first, written.size()}, why);
}
