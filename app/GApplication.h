#pragma once
// The root widget and the only object the window talks to. It owns the two project lists, the
// screens, the home button and the logo drawn over every screen, and the key flags; it decides
// which screen is current, lays it out below the 54-unit top bar, runs each frame's update and
// draw, and offers the operations that create and open projects.
//
// Screens: the home screen and the race-track editor. Until a kind of project has its editor,
// opening a project of that kind opens nothing and the home screen stays current; creating one
// still makes its folder, lists it and saves it.
//
// Rules:
//   - Presses reach the screens through routePointerDown (PointerModel.h); a press on the
//     visible home button runs the home-button action instead.
//   - Requests raised by presses (new project, open project) are carried out by the screens at
//     the start of the next draw, never inside the press.

#include "app/KeyFlags.h"
#include "app/PointerModel.h"
#include "projects/GHomeScreenWidget.h"
#include "projects/ProjectLists.h"
#include "track/GMapEditorWidget.h"
#include "ui/Colour.h"
#include "ui/GIconButtonWidget.h"
#include "ui/GWidget.h"
#include "ui/QuadBatch.h"

#include <string>

class G3DModelProject;
class GIcon;

class GApplication : public GWidget, public PointerRouter, public KeyFlags {
public:
    static constexpr int kTopBarHeight = 54;
    static constexpr int kMinimumWindowSize = 520; // window pixels

    // Builds the screens (loading their icons) and lists Projects/. Needs the GL context and
    // the base folder.
    GApplication();

    // The client size in window pixels; the window is never laid out below 520 x 520.
    void layout(int l, int t, int width, int height) override;
    void update(float elapsed) override;
    void draw(float elapsed) override;

    bool homeButtonContains(int x, int y) const override { return homeButton.containsPoint(x, y); }
    void homeButtonAction() override;
    GWidget* screen() override { return currentScreen; }

    // Makes, lists and shows a new race track, starting its create transition on the home
    // screen. Nothing happens (and the user is told) when no folder can be made.
    void createTrackProject();
    // The same for a new vehicle; `fromTemplate` starts it from a printed bug template.
    void createVehicleProject(bool fromTemplate);
    // The shared first steps of making a vehicle: its folder and the project at the end of the
    // list. Null when no folder could be made.
    G3DModelProject* newVehicleProject(bool fromTemplate);
    // Opens projects[index] in its editor and makes that editor current, with the hourglass
    // cursor while it loads. An index outside the list, or a project without an editor, opens
    // nothing.
    void openProject(int index);
    // The tab arrow above the home button, telling that the selector is the page shown.
    void drawTabArrow();
    // Hands a document or an address to the desktop; the result is not examined by callers.
    bool openDocument(const std::string& target) { return documentOpener(target); }

    ProjectLists projectLists;        // Projects/ and RecycleBin/; owns every project
    GIconButtonWidget homeButton;     // bottom-left, over every screen
    GIconButtonWidget logoButton;     // top-left; never reacts to presses
    Colour white = kOpaqueWhite;      // the buttons' colour
    const GIcon* homeIcon = nullptr;  // "home"
    const GIcon* logoIcon = nullptr;  // "tolvaneLogo"
    const GIcon* arrowIcon = nullptr; // "tabArrow"
    ViewportRect screenRect;          // the current screen's area, logical units
    int minimumWidth = kMinimumWindowSize;
    int minimumHeight = kMinimumWindowSize;
    GWidget* currentScreen = nullptr; // the screen that is shown and receives presses
    GHomeScreenWidget homeScreen;     // project selector, manage page and recycle bin
    GMapEditorWidget trackEditor;     // the race-track editor
    int currentProjectIndex = 0;      // index in projects of the project last opened or made
    // What openDocument hands targets to; tests replace it to see what would be opened.
    bool (*documentOpener)(const std::string& target);

private:
    // Makes the home screen current with its selector, lays it out and starts the create
    // transition of the project just appended.
    void showCreatedProject(GProject* project);
    // The screen that edits `project`, made ready for it; null when its kind has no editor.
    GWidget* prepareEditor(GProject& project);
};
