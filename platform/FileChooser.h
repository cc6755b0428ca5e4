#pragma once
// The open and save dialogs, shown by the desktop's file chooser program (zenity, or kdialog
// on KDE desktops).

#include <optional>
#include <string>
#include <vector>

struct FileFilter {
    std::string label;   // "png Files (*.png)"
    std::string pattern; // "*.png"; "*.*" stands for every file
};

struct FileDialogRequest {
    bool save = false;               // a save dialog (asks before overwriting) or an open one
    std::string title;               // empty: the chooser's own title
    std::vector<FileFilter> filters; // in order; the first is selected
    std::string defaultExtension;    // added to a saved file name that does not end in it
    std::string initialName;         // file name offered in a save dialog
    std::string initialFolder;       // where the dialog opens; empty: where the chooser likes
};

enum class ChooserOutcome { Chosen, Cancelled, Unavailable };

struct ChooserResult {
    ChooserOutcome outcome = ChooserOutcome::Cancelled;
    std::string path; // full path when chosen
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual ChooserResult choose(const FileDialogRequest& request) = 0;
};

// zenity or kdialog, whichever the desktop has; Unavailable when neither is installed.
class ExternalFileChooser : public FileChooser {
public:
    ChooserResult choose(const FileDialogRequest& request) override;
};

// The arguments each chooser program is started with.
std::vector<std::string> zenityArguments(const FileDialogRequest& request);
std::vector<std::string> kdialogArguments(const FileDialogRequest& request);

// Shows the dialog and returns the chosen path, or nothing when cancelled. The current
// directory is the same afterwards as before. A saved file name that does not end in the
// default extension (in any case) gets it; a chosen folder is returned as it is. A missing chooser
// program is reported to the user once, in a message box, and counts as cancelled.
std::optional<std::string> showFileDialog(const FileDialogRequest& request, FileChooser& chooser);
std::optional<std::string> showFileDialog(const FileDialogRequest& request);
