#pragma once
// What a screen or page may ask of the application that shows it. Pages hold a ScreenHost, never
// the application itself, so that a page reaches its siblings only through its own screen and
// the application's services stay few and named here.
//
// Rules:
//   - The host outlives every screen and page; they keep a plain reference.
//   - Rectangles are logical units. The skin, the fonts and the cursor chosen for the frame are
//     process-wide (ui/UiSkin.h, ui/Cursor.h) and are not the host's.

#include "projects/NewProject.h"
#include "projects/ProjectLists.h"
#include "ui/KeyFlags.h"
#include "ui/QuadBatch.h"

#include <string>

class ProjectEditor;

class ScreenHost {
public:
    virtual ~ScreenHost() = default;

    // Every project in Projects/ and in RecycleBin/.
    virtual ProjectLists& lists() = 0;
    // The eight held keys.
    virtual const KeyFlags& heldKeys() const = 0;
    // Where screens are laid out: the window below the top bar.
    virtual const ViewportRect& screenArea() const = 0;
    // The whole window.
    virtual ViewportRect windowArea() const = 0;
    // The home button drawn over every screen: pages keep what they draw clear of it.
    virtual ViewportRect homeButtonArea() const = 0;
    // The tab arrow above the home button, telling that the project selector is on show.
    virtual void drawHomeTabArrow() = 0;

    // Makes and lists a new project, then shows it growing out of the button that asked.
    virtual void createProject(NewProject what) = 0;
    // Opens projects[index] in its editor; an index outside the list opens nothing.
    virtual void openProject(int index) = 0;
    // The index in projects of the project last opened or made.
    virtual int editedProjectIndex() const = 0;
    // The editor of a kind of project, or none when that kind has no editor yet.
    virtual ProjectEditor* editorFor(ProjectKind kind) = 0;

    // Hands a document or an address to the desktop; false when nothing could take it, and the
    // user is then told where to find it by hand.
    virtual bool openDocument(const std::string& target) = 0;
    // The maker's website, and the user guide's full path.
    virtual std::string websiteAddress() const = 0;
    // Where competition entries are sent.
    virtual std::string competitionAddress() const = 0;
    virtual std::string userGuidePath() const = 0;
    // The program runs as a kiosk: nothing may lead out of it (documents, links).
    virtual bool kiosk() const = 0;
    // Whether a photographed drawing is used as it was taken rather than straightened; the
    // child's choice, kept for the next run in the user's settings.
    virtual bool photosAsTaken() const = 0;
    virtual void rememberPhotosAsTaken(bool asTaken) = 0;
};
