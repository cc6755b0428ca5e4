#include "projects/GestureSave.h"

#include "platform/MessageBox.h"
#include "projects/GProject.h"

namespace {

// Set from a failed save until one succeeds.
bool failing = false;

} // namespace

bool saveAfterGesture(GProject& project, GestureChange change) {
    // Pictures first: the data file names what the pictures show.
    const bool picturesSaved = change == GestureChange::data || project.savePictures();
    const bool saved = project.saveData() && picturesSaved;
    if (saved) {
        failing = false;
    } else if (!failing) {
        failing = true;
        showMessageBox("Quillory", "Your work could not be saved: the disk may be full, or the "
                                   "folder may not let Quillory write. What you made is still on "
                                   "the screen. Ask a grown-up to make room on the disk.");
    }
    return saved;
}
