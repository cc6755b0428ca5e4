#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

const char* const kUsage =
    "usage: quillory [--base-folder DIR] [--script FILE] [--fixed-dt SECONDS]\n"
    "  --base-folder DIR    use DIR for Icons/, Projects/ and RecycleBin/\n"
    "                       (default: the folder of the executable)\n"
    "  --script FILE        run the scripted input in FILE, one command a frame\n"
    "  --fixed-dt SECONDS   give every frame exactly SECONDS and do not pause between frames\n";

namespace {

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

} // namespace

CommandLineResult parseCommandLine(const std::vector<std::string>& arguments,
                                   const std::filesystem::path& executableFolder) {
    CommandLineOptions options;
    options.baseFolder = executableFolder;
    if (arguments.size() == 1 && arguments[0] == "StartedFromVisualStudio") {
        options.baseFolder = "..";
        return {options, {}};
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--hidden") {
            options.hiddenWindow = true;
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
