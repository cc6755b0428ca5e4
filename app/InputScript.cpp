/*
 * Reads a text script into a list of commands and plays that list back one frame at a time.
 * Parsing is all or nothing: the first malformed line discards the commands gathered so far and
 * yields a message with its line number. The player then hands out at most one input action per
 * call, and keeps what must carry over between calls: the position in the list, the frames left to
 * wait and the release half of a click.
 */
#include "app/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// The whole word must be a finite number: "12.5" and "-3" pass, while "12px", "+5" and "inf" are
// refused.
std::optional<float> parseNumber(const std::string& word) {
    float value = 0.0f;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<Key> parseKeyName(const std::string& name) {
    static const struct {
        const char* name;
        Key key;
    } kKeys[] = {{"left", Key::Left}, {"right", Key::Right}, {"up", Key::Up},
                 {"down", Key::Down}, {"z", Key::Z},         {"x", Key::X},
                 {"f", Key::F},       {"c", Key::C},         {"f11", Key::F11}};
    // Names are compared exactly, so "Left" or "F11" is an unknown key.
    for (const auto& entry : kKeys) {
        if (name == entry.name) {
            return entry.key;
        }
    }
    return std::nullopt;
}

// Parses one line's words into a command, or returns the reason it is malformed.
std::optional<std::string> parseWords(const std::vector<std::string>& words,
                                      ScriptCommand& command) {
    // There must be at least one word; parseInputScript skips empty lines before calling. An empty
    // return value means success, and command is changed only once the line has passed its checks.
    const std::string& verb = words[0];
    if (verb == "press" || verb == "move" || verb == "release" || verb == "click") {
        if (words.size() != 3) {
            return verb + " needs X and Y";
        }
        const std::optional<float> x = parseNumber(words[1]);
        const std::optional<float> y = parseNumber(words[2]);
        if (!x || !y) {
            return "X and Y must be numbers";
        }
        command.x = *x;
        command.y = *y;
        command.kind = verb == "press"     ? ScriptCommand::Kind::Press
                       : verb == "move"    ? ScriptCommand::Kind::Move
                       : verb == "release" ? ScriptCommand::Kind::Release
                                           : ScriptCommand::Kind::Click;
        return std::nullopt;
    }
    if (verb == "key") {
        if (words.size() != 3 || (words[1] != "down" && words[1] != "up")) {
            return "key needs 'down' or 'up' and a key name";
        }
        const std::optional<Key> key = parseKeyName(words[2]);
        if (!key) {
            return "unknown key '" + words[2] + "'";
        }
        command.kind =
            words[1] == "down" ? ScriptCommand::Kind::KeyDown : ScriptCommand::Kind::KeyUp;
        command.key = *key;
        return std::nullopt;
    }
    if (verb == "wait") {
        const std::optional<float> frames =
            words.size() == 2 ? parseNumber(words[1]) : std::nullopt;
        // Refuses "2.5" and negative counts. The upper limit also keeps the cast to int below
        // within range.
        if (!frames || *frames < 0 || *frames != std::floor(*frames) || *frames > 1e7f) {
            return "wait needs a whole number of frames";
        }
        command.kind = ScriptCommand::Kind::Wait;
        command.frames = static_cast<int>(*frames);
        return std::nullopt;
    }
    if (verb == "screenshot") {
        if (words.size() != 2) {
            return "screenshot needs one path (without spaces)";
        }
        command.kind = ScriptCommand::Kind::Screenshot;
        command.path = words[1];
        return std::nullopt;
    }
    if (verb == "quit" && words.size() == 1) {
        command.kind = ScriptCommand::Kind::Quit;
        return std::nullopt;
    }
    return "unknown command '" + verb + "'";
}

} // namespace

ScriptParseResult parseInputScript(const std::string& text) {
    ScriptParseResult result;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines are counted too, so that the number in a message matches the
        // line in the file.
        ++number;
        // A '#' starts a comment wherever it stands, even inside a word, so a screenshot path
        // cannot contain one.
        const std::size_t comment = line.find('#');
        if (comment != std::string::npos) {
            line.erase(comment);
        }
        std::istringstream wordStream(line);
        std::vector<std::string> words;
        // Splitting at white space also drops the carriage return that a file with Windows line
        // ends leaves on each line.
        for (std::string word; wordStream >> word;) {
            words.push_back(word);
        }
        if (words.empty()) {
            continue;
        }
        ScriptCommand command;
        command.line = number;
        if (const std::optional<std::string> problem = parseWords(words, command)) {
            result.commands.clear();
            result.error = "line " + std::to_string(number) + ": " + *problem;
            return result;
        }
        result.commands.push_back(command);
    }
    return result;
}

ScriptParseResult loadInputScript(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return {{}, "cannot read " + file.string()};
    }
    std::ostringstream text;
    text << stream.rdbuf();
    // An empty file is not an error: it gives no commands, and the player then quits on its first
    // frame.
    return parseInputScript(text.str());
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> script) : commands(std::move(script)) {}

// The order of the checks matters: an owed release goes out first, then waiting frames are used
// up, and only then is the next command read.
ScriptFrame ScriptPlayer::nextFrame() {
    ScriptFrame frame;
    // The release comes one call after its press, so the application updates and draws once with
    // the pointer down, as it would for a real click.
    if (pendingRelease) {
        frame.action = pendingRelease;
        pendingRelease.reset();
        return frame;
    }
    // After "wait 3" this holds 2, so two more empty frames follow and the next command comes on
    // the fourth call. "wait 0" still uses up the frame that reads it, just as "wait 1" does.
    if (waitFramesLeft > 0) {
        --waitFramesLeft;
        return frame;
    }
    // Running out of commands acts like a quit command, and further calls keep answering the same.
    if (next >= commands.size()) {
        frame.quit = true;
        return frame;
    }
    const ScriptCommand& command = commands[next++];
    switch (command.kind) {
    case ScriptCommand::Kind::Wait:
        // This frame is the first of the N.
        waitFramesLeft = command.frames > 0 ? command.frames - 1 : 0;
        break;
    case ScriptCommand::Kind::Screenshot:
        // Only the path is passed on; FrameLoop::run writes the picture after it has drawn this
        // same frame.
        frame.screenshotPath = command.path;
        break;
    case ScriptCommand::Kind::Quit:
        frame.quit = true;
        break;
    case ScriptCommand::Kind::Click: {
        // Both halves are copies of the click, so they share its X and Y.
        ScriptCommand press = command;
        press.kind = ScriptCommand::Kind::Press;
        ScriptCommand release = command;
        release.kind = ScriptCommand::Kind::Release;
        frame.action = press;
        pendingRelease = release;
        break;
    }
    default:
        // Press, Move, Release and the key commands pass through unchanged.
        frame.action = command;
        break;
    }
    return frame;
}
