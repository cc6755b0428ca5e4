#include "platform/FileChooser.h"

#include "platform/ChildProcess.h"
#include "platform/MessageBox.h"

#include <cstdlib>
#include <filesystem>

namespace {

// "*.*" means every file; on this system names need no dot.
std::string chooserPattern(const std::string& pattern) {
    return pattern == "*.*" ? "*" : pattern;
}

bool onKdeDesktop() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return desktop != nullptr && std::string(desktop).find("KDE") != std::string::npos;
}

std::string withoutTrailingNewline(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

} // namespace

std::vector<std::string> zenityArguments(const FileDialogRequest& request) {
    std::vector<std::string> arguments = {"zenity", "--file-selection"};
    if (request.save) {
        arguments.push_back("--save");
        arguments.push_back("--confirm-overwrite");
        if (!request.initialName.empty()) {
            arguments.push_back("--filename=" + request.initialName);
        }
    }
    if (!request.title.empty()) {
        arguments.push_back("--title=" + request.title);
    }
    for (const FileFilter& filter : request.filters) {
        arguments.push_back("--file-filter=" + filter.label + " | " +
                            chooserPattern(filter.pattern));
    }
    return arguments;
}

std::vector<std::string> kdialogArguments(const FileDialogRequest& request) {
    std::vector<std::string> arguments = {"kdialog"};
    if (!request.title.empty()) {
        arguments.push_back("--title");
        arguments.push_back(request.title);
    }
    arguments.push_back(request.save ? "--getsavefilename" : "--getopenfilename");
    arguments.push_back(request.save && !request.initialName.empty() ? request.initialName : ".");
    std::string filters;
    for (const FileFilter& filter : request.filters) {
        if (!filters.empty()) {
            filters += '\n';
        }
        filters += chooserPattern(filter.pattern) + "|" + filter.label;
    }
    arguments.push_back(filters);
    return arguments;
}

ChooserResult ExternalFileChooser::choose(const FileDialogRequest& request) {
    const bool haveZenity = findProgram("zenity").has_value();
    const bool haveKdialog = findProgram("kdialog").has_value();
    if (!haveZenity && !haveKdialog) {
        return {ChooserOutcome::Unavailable, {}};
    }
    const bool useKdialog = haveKdialog && (!haveZenity || onKdeDesktop());
    const ProgramResult run =
        runProgram(useKdialog ? kdialogArguments(request) : zenityArguments(request));
    if (!run.started) {
        return {ChooserOutcome::Unavailable, {}};
    }
    const std::string path = withoutTrailingNewline(run.output);
    if (run.exitCode != 0 || path.empty()) {
        return {ChooserOutcome::Cancelled, {}};
    }
    return {ChooserOutcome::Chosen, path};
}

std::optional<std::string> showFileDialog(const FileDialogRequest& request, FileChooser& chooser) {
    static bool missingChooserReported = false;
    std::error_code error;
    const std::filesystem::path previousDirectory = std::filesystem::current_path(error);

    ChooserResult result = chooser.choose(request);

    if (!previousDirectory.empty()) {
        std::filesystem::current_path(previousDirectory, error);
    }
    if (result.outcome == ChooserOutcome::Unavailable) {
        if (!missingChooserReported) {
            missingChooserReported = true;
            showMessageBox("Quillory",
                           "Quillory cannot show a file chooser because neither zenity nor "
                           "kdialog is installed. Ask your teacher to install zenity.");
        }
        return std::nullopt;
    }
    if (result.outcome != ChooserOutcome::Chosen) {
        return std::nullopt;
    }
    std::filesystem::path chosen = result.path;
    if (request.save && !request.defaultExtension.empty() && !chosen.has_extension()) {
        chosen += "." + request.defaultExtension;
    }
    return chosen.string();
}

std::optional<std::string> showFileDialog(const FileDialogRequest& request) {
    ExternalFileChooser chooser;
    return showFileDialog(request, chooser);
}
