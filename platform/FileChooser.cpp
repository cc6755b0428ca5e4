/*
 * Turns a dialog request into the command line of zenity or kdialog, runs it, and reads the chosen
 * path from its output. showFileDialog wraps any FileChooser: it puts the current directory back,
 * reports a missing chooser, and completes the extension of a saved name. The two argument
 * builders share startingPath and chooserPattern, so both programs open in the same place with the
 * same patterns. The calling thread waits until the dialog is closed.
 */
#include "platform/FileChooser.h"

#include "platform/ChildProcess.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace {

// "*.*" means every file; on this system names need no dot.
std::string chooserPattern(const std::string& pattern) {
    return pattern == "*.*" ? "*" : pattern;
}

bool onKdeDesktop() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    // The variable may list several desktop names separated by colons, so KDE is searched for
    // within it.
    return desktop != nullptr && std::string(desktop).find("KDE") != std::string::npos;
}

// Where a save dialog opens: the folder, with the offered name in it when there is one.
std::string startingPath(const FileDialogRequest& request) {
    if (request.initialFolder.empty()) {
        return request.save ? request.initialName : std::string();
    }
    std::filesystem::path start = request.initialFolder;
    if (request.save && !request.initialName.empty()) {
        start /= request.initialName;
    } else {
        // A trailing separator tells zenity that it is a folder to open.
        start /= "";
    }
    return start.string();
}

// `extension` comes without its dot: for "png", the ".PNG" of a path has 3 + 1 characters and is
// compared from its second one on, ignoring case.
bool endsWithExtension(const std::filesystem::path& path, const std::string& extension) {
    const std::string has = path.extension().string();
    return has.size() == extension.size() + 1 &&
           std::equal(extension.begin(), extension.end(), has.begin() + 1, [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

bool isFolder(const std::filesystem::path& path) {
    std::error_code error;
    // A path that ends in a separator has no file name and counts as a folder even when nothing
    // exists there.
    return !path.has_filename() || std::filesystem::is_directory(path, error);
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
    }
    if (const std::string start = startingPath(request); !start.empty()) {
        arguments.push_back("--filename=" + start);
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
    const std::string start = startingPath(request);
    // kdialog takes the start and the filters by position, so the start cannot be left out:
    // without "." the filter text would land in its place.
    arguments.push_back(start.empty() ? "." : start);
    std::string filters;
    for (const FileFilter& filter : request.filters) {
        if (!filters.empty()) {
            filters += '\n';
        }
        // The pattern comes first here, as in "*.png|png Files (*.png)", one filter to a line;
        // zenity takes the label first.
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
    // With both programs installed, kdialog is used only on KDE; with one installed, that one is
    // used on any desktop.
    const bool useKdialog = haveKdialog && (!haveZenity || onKdeDesktop());
    const ProgramResult run =
        runProgram(useKdialog ? kdialogArguments(request) : zenityArguments(request));
    if (!run.started) {
        return {ChooserOutcome::Unavailable, {}};
    }
    const std::string path = withoutTrailingNewline(run.output);
    // An empty output counts as cancelled even with exit status 0, so a Chosen result from here
    // always carries a path.
    if (run.exitCode != 0 || path.empty()) {
        return {ChooserOutcome::Cancelled, {}};
    }
    return {ChooserOutcome::Chosen, path};
}

std::optional<std::string> showFileDialog(const FileDialogRequest& request, FileChooser& chooser) {
    // Shared by every call, whichever chooser is passed, so the message appears once in a run of
    // the program.
    static bool missingChooserReported = false;
    std::error_code error;
    const std::filesystem::path previousDirectory = std::filesystem::current_path(error);

    ChooserResult result = chooser.choose(request);

    // Done before the outcome is looked at, so that every return below leaves the directory
    // restored. The path is empty when the current directory could not be read, and then there is
    // nothing to go back to.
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
    // With "png" as default, "car" becomes "car.png", "car.PNG" stays, and "car.jpg" becomes
    // "car.jpg.png": the extension is added, not exchanged. The folder test comes first because a
    // suffix would turn a chosen folder into another path.
    if (request.save && !request.defaultExtension.empty() && !isFolder(chosen) &&
        !endsWithExtension(chosen, request.defaultExtension)) {
        chosen += "." + request.defaultExtension;
    }
    return chosen.string();
}

std::optional<std::string> showFileDialog(const FileDialogRequest& request) {
    ExternalFileChooser chooser;
    return showFileDialog(request, chooser);
}
