/*
 * Writes a project's files after a gesture or at its making and turns the outcome into messages
 * for the child. A gesture's save first passes mayChange, then writes pictures and data, then
 * reports a kept old file or a failure. One flag for the whole program, not one per project,
 * remembers that saving is failing.
 */
#include "projects/GestureSave.h"

#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "projects/GProject.h"

#include <optional>
#include <string>

namespace {

// Set from a failed save until one succeeds.
bool failing = false;

void tellNewerQuillory(const GProject& project) {
    const std::string noun = project.kindNoun();
    showMessageBox("Quillory", "This " + noun +
                                   " was made with a newer Quillory, so this Quillory cannot "
                                   "change it: nothing you change here will be kept. Ask a "
                                   "grown-up to update Quillory.");
}

void tellDamagedFileKept(const GProject& project, const std::string& keptName) {
    const std::string noun = project.kindNoun();
    showMessageBox("Quillory",
                   "Quillory could not read this " + noun + "'s saved file, so it started the " +
                       noun + " afresh. The old file is kept in the " + noun + "'s folder as \"" +
                       keptName + "\", where a grown-up may be able to mend it.");
}

} // namespace

bool mayChange(GProject& project) {
    if (project.mayWriteFiles()) {
        return true;
    }
    // The refusal itself holds on each call; only the message depends on firstRefusal.
    if (project.dataFile.firstRefusal()) {
        tellNewerQuillory(project);
    }
    return false;
}

bool saveNewProject(GProject& project) {
    const bool picturesSaved = project.savePictures();
    // saveData stands first in the condition so that it runs even after the pictures have failed.
    if (project.saveData() && picturesSaved) {
        return true;
    }
    removeFolderTree(project.currentFolder());
    const std::string noun = project.kindNoun();
    showMessageBox("Quillory", "A new " + noun +
                                   " could not be made: there is no room for its files on the "
                                   "disk. Ask a grown-up to make room on the disk.");
    return false;
}

bool saveAfterGesture(GProject& project, GestureChange change) {
    if (!mayChange(project)) {
        return false;
    }
    // Pictures first: the data file names what the pictures show.
    const bool picturesSaved = change == GestureChange::data || project.savePictures();
    // The data is written even when the pictures could not be, but the save then still counts as
    // failed.
    const bool saved = project.saveData() && picturesSaved;
    if (const std::optional<std::string> kept = project.dataFile.takeKeptName()) {
        tellDamagedFileKept(project, *kept);
    }
    if (saved) {
        failing = false;
    } else if (!failing) {
        // Saves that fail, fail, succeed and fail again show this message at the first and the
        // fourth.
        failing = true;
        showMessageBox("Quillory", "Your work could not be saved: the disk may be full, or the "
                                   "folder may not let Quillory write. What you made is still on "
                                   "the screen. Ask a grown-up to make room on the disk.");
    }
    return saved;
}
