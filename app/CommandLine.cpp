/*
 * Turns the words after the program name into a set of options, a request for help or version
 * text, or an error message. The parser walks the words once, from left to right: flags are tried
 * first, then options that take the following word as their value. The first word that cannot be
 * used ends the walk with empty options and a message, so later words are not looked at.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

const char* const kUsage =
    "Usage: quillory [OPTION]...\n"
    "Draw a race track or a vehicle on paper, load it, shape it in 3D and race it.\n"
    "\n"
    "  --fullscreen         start with the window covering the whole screen (F11 switches)\n"
    "  --kiosk              full screen, without the website and user guide buttons\n"
    "  --base-folder DIR    use DIR for Icons/, Resources/, Projects/ and RecycleBin/\n"
    "  --script FILE        run the scripted input in FILE, one command a frame\n"
    "  --fixed-dt SECONDS   give every frame exactly SECONDS and do not pause between frames\n"
    "  --hidden             draw without showing the window\n"
    "  --help               show this help and exit\n"
    "  --version            show the version and exit\n"
    "\n"
    "Projects are kept in $XDG_DATA_HOME/quillory (~/.local/share/quillory). Settings are read\n"
    "from $XDG_CONFIG_HOME/quillory/quillory.conf, then /etc/quillory/quillory.conf.\n";

// QUILLORY_VERSION is the project's version, set by the build.
const char* const kVersionText = "quillory " QUILLORY_VERSION "\n";

namespace {

// The whole text must be the number: "0.02" gives 0.02, while "0.02s" stops before the end and is
// refused, as is an empty text. The upper limit is inclusive, so "10" passes and "10.5" does not.
std::optional<double> parsePositiveSeconds(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value) || value <= 0.0 ||
        value > 10.0) {
        return std::nullopt;
    }
    return value;
}

// Options that stand alone; false when `argument` is none of them.
bool applyFlag(const std::string& argument, CommandLineOptions& options) {
    if (argument == "--hidden") {
        options.hiddenWindow = true;
    } else if (argument == "--fullscreen") {
        options.fullScreen = true;
    } else if (argument == "--kiosk") {
        options.kiosk = true;
    } else {
        return false;
    }
    return true;
}

} // namespace

CommandLineResult parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineOptions options;
    // This word counts just when it stands alone; beside other arguments it ends up as an unknown
    // option.
    if (arguments.size() == 1 && arguments[0] == "StartedFromVisualStudio") {
        options.baseFolder = "..";
        return {options, {}};
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Words before this one have already been checked, so "--bogus --help" reports the unknown
        // option instead of showing the help.
        if (argument == "--help") {
            return {options, {}, CommandLineRequest::ShowHelp};
        }
        if (argument == "--version") {
            return {options, {}, CommandLineRequest::ShowVersion};
        }
        if (applyFlag(argument, options)) {
            continue;
        }
        const bool takesValue =
            argument == "--base-folder" || argument == "--script" || argument == "--fixed-dt";
        if (!takesValue) {
            return {std::nullopt, "unknown option '" + argument + "'"};
        }
        if (i + 1 >= arguments.size()) {
            return {std::nullopt, argument + " needs a value"};
        }
        // Advancing i here consumes the value, whatever it looks like: "--script --hidden" names a
        // script file "--hidden" and does not hide the window.
        const std::string& value = arguments[++i];
        if (argument == "--base-folder") {
            options.baseFolder = value;
        } else if (argument == "--script") {
            options.script = value;
        } else if (const std::optional<double> seconds = parsePositiveSeconds(value)) {
            options.fixedDt = seconds;
        } else {
            return {std::nullopt, "--fixed-dt needs a number of seconds above 0 and up to 10"};
        }
    }
    return {options, {}};
}
