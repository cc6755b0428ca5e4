#pragma once
// Scripted input for tests and demonstrations: plain text, one command a line, "#" starts a
// comment, coordinates in logical units. One command runs per frame, except "wait N", which
// lets N frames pass.
//
//   press X Y | move X Y | release X Y | click X Y (press, one frame, release)
//   key down NAME | key up NAME      (NAME: left right up down z x f c f11)
//   wait N | screenshot PATH | quit

#include "platform/PlatformWindow.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ScriptCommand {
    enum class Kind { Press, Move, Release, Click, KeyDown, KeyUp, Wait, Screenshot, Quit };
    Kind kind = Kind::Quit;
    float x = 0.0f;
    float y = 0.0f;
    Key key = Key::Left;
    int frames = 0;
    std::string path;
    int line = 0; // line of the script it came from
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error; // "line N: ..." when the script is malformed
};

ScriptParseResult parseInputScript(const std::string& text);
ScriptParseResult loadInputScript(const std::filesystem::path& file);

// What one frame of the script asks for.
struct ScriptFrame {
    std::optional<ScriptCommand> action; // an input command to route before the frame
    std::optional<std::string> screenshotPath;
    bool quit = false;
};

// Steps through the commands one frame at a time.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptCommand> commands);
    // The work of the next frame. After the last command the script asks to quit.
    ScriptFrame nextFrame();

private:
    std::vector<ScriptCommand> commands;
    std::size_t next = 0;
    int waitFramesLeft = 0;
    std::optional<ScriptCommand> pendingRelease; // the release half of a click
};
