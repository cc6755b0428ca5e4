/*
 * Runs the save dialog and passes the chosen path to the caller's write function; when that
 * returns false, the user gets one message box.
 */
#include "platform/SaveFailure.h"

#include "platform/MessageBox.h"

void reportSaveFailure(const std::string& what, const std::filesystem::path& path) {
    showMessageBox("Quillory", "Your " + what + " could not be saved as \"" +
                                   path.filename().string() +
                                   "\". Try saving it in another folder, or ask a grown-up to "
                                   "make room on the disk.");
}

std::optional<std::filesystem::path>
saveToChosenFile(const FileDialogRequest& request, FileChooser& chooser, const std::string& what,
                 const std::function<bool(const std::filesystem::path&)>& write) {
    const std::optional<std::string> chosen = showFileDialog(request, chooser);
    if (!chosen) {
        // Cancelling is no failure, so nothing is reported, though the caller gets the same empty
        // result as after a failed write.
        return std::nullopt;
    }
    const std::filesystem::path path = *chosen;
    if (!write(path)) {
        reportSaveFailure(what, path);
        return std::nullopt;
    }
    return path;
}
