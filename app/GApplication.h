#pragma once
// The root widget and the only object the window talks to. It owns the two project lists, the
// screens, the home button and the logo drawn over every screen, and the key flags; it decides
// which screen is current, lays it out below the 54-unit top bar, runs each frame's update and
// draw, and offers the screens the services of ScreenHost (creating and opening projects).
//
// Screens: the home screen and one editor per kind of project that has one (ProjectEditor),
// registered in the constructor. Until a kind has its editor, its tiles open nothing; creating
// one still makes its folder, lists it and saves it.
//
// Rules:
//   - Presses reach the screens through routePointerDown (ui/PointerModel.h); a press on the
//     visible home button runs the home-button action instead.
//   - Requests raised by presses (new project, open project) are carried out by the screens at
//     the start of the next draw, never inside the press.

#include "projects/GHomeScreenWidget.h"
#include "projects/ProjectLists.h"
#include "projects/ScreenHost.h"
#include "sculpt/GSculptEditorWidget.h"
#include "sculpt/ReliefMesh.h"
#include "track/GMapEditorWidget.h"
#include "ui/Colour.h"
#include "ui/GIconButtonWidget.h"
#include "ui/GWidget.h"
#include "ui/KeyFlags.h"
#include "ui/PointerModel.h"
#include "ui/QuadBatch.h"
#include "vehicle/G3DModelEditorWidget.h"

#include <memory>
#include <string>
#include <vector>

class GIcon;

class GApplication : public GWidget, public PointerRouter, public KeyFlags, public ScreenHost {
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

    // ScreenHost
    ProjectLists& lists() override { return projectLists; }
    const KeyFlags& heldKeys() const override { return *this; }
    const ViewportRect& screenArea() const override { return screenRect; }
    ViewportRect windowArea() const override { return {left, top, right, bottom}; }
    ViewportRect homeButtonArea() const override;
    void drawHomeTabArrow() override;
    // Makes the folder, saves the new project, lists it at the end of the list and flies into
    // its editor. Nothing happens, and the child is told why, when no folder can be made or the
    // files cannot be written (the folder is then removed again).
    void createProject(NewProject what) override;
    // Opens projects[index] in its editor and makes that editor current, with the hourglass
    // cursor while it loads.
    void openProject(int index) override;
    int editedProjectIndex() const override { return currentProjectIndex; }
    ProjectEditor* editorFor(ProjectKind kind) override;
    // When nothing could open the target, the user is told once where to find it by hand;
    // a kiosk refuses to open anything on purpose and says nothing.
    bool openDocument(const std::string& target) override;
    std::string websiteAddress() const override;
    std::string competitionAddress() const override;
    std::string userGuidePath() const override;
    bool kiosk() const override;
    bool photosAsTaken() const override;
    // A settings file that cannot be written is said on standard error, for the teacher: the
    // choice still holds until the program ends.
    void rememberPhotosAsTaken(bool asTaken) override;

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
    GWidget* currentScreen = nullptr;    // the screen that is shown and receives presses
    GHomeScreenWidget homeScreen;        // project selector, manage page and recycle bin
    GMapEditorWidget trackEditor;        // the race-track editor
    G3DModelEditorWidget vehicleEditor;  // the vehicle editor
    GSculptEditorWidget sculptEditor;    // the sculpt editor
    std::vector<ProjectEditor*> editors; // one per kind that has an editor
    int currentProjectIndex = 0;         // index in projects of the project last opened or made
    // What openDocument hands targets to; tests replace it to see what would be opened.
    bool (*documentOpener)(const std::string& target);

    // The one relief mesh every sculpture is drawn with; made when a sculpture is first created
    // or opened, so that a run without sculpting never holds its large buffers.
    ReliefMesh& reliefMesh();

private:
    void layoutCurrentScreen();

    std::unique_ptr<ReliefMesh> sharedReliefMesh;
};
