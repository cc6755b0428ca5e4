/*
 * Keeps one screen current and moves the user between the home screen and the editors. Opening a
 * project loads it into the editor for its kind and switches to that editor's screen; the home
 * button makes the editor leave and switches back. Switching the screen and laying it out go
 * together, because only the current screen is laid out when the window changes. The editors reach
 * the project lists, the settings and the shared relief mesh through this object. The current
 * project's index links opening, creating and closing.
 */
#include "app/GApplication.h"

#include "app/ProgramSettings.h"
#include "app/ProjectKindRegistration.h"
#include "app/Settings.h"
#include "platform/BaseFolder.h"
#include "platform/MessageBox.h"
#include "platform/OpenDocument.h"
#include "projects/GestureSave.h"
#include "projects/ProjectFolders.h"
#include "projects/ProjectKinds.h"
#include "ui/Cursor.h"
#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/ScreenMetrics.h"
#include "ui/UiSkin.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr float kClearGrey = 161.0f / 255.0f;
constexpr const char* kMainAtlas = "Marrowby_RGBA";
constexpr const char* kSecondAtlas = "Marrowby2_RGBA";

// The home button: a 54-unit square 8 units from the screen's left and 6 from the bottom.
constexpr int kHomeButtonLeft = 8;
constexpr int kHomeButtonSize = 54;
constexpr int kHomeButtonBottomGap = 6;
// The logo: 19 units from the left, from 3 units below the top down to 6 units into the
// screen area.
constexpr int kLogoLeft = 19;
constexpr int kLogoTop = 3;
constexpr int kLogoBottom = 60;
// The tab arrow's top lies this far above the home button's top.
constexpr int kTabArrowRise = 2;

// Told once per failure, plainly: the child's new project could not be made, and why.
void reportNoProjectFolder(NewFolderProblem problem) {
    const std::string projects = (baseFolder() / "Projects").string();
    std::string why;
    switch (problem) {
    case NewFolderProblem::NoRoom:
        why = "there is no room on the disk for its folder. Ask a grown-up to make room on the "
              "disk.";
        break;
    case NewFolderProblem::NoFreeNumber:
        why = "today's projects have used up every number. Try again tomorrow.";
        break;
    // None is not expected here, since createProject reports a problem only when no folder was
    // made; it shares the general message so that the text is never empty.
    case NewFolderProblem::None:
    case NewFolderProblem::NotWritable:
        why = "Quillory may not write in the folder " + projects +
              ". Ask a grown-up to let Quillory write there.";
        break;
    }
    showMessageBox("ERROR", "A new project could not be made: " + why);
}

} // namespace

// The screens receive a reference to this object while it is still being built. The sculpt editor
// gets a function rather than a mesh: sharedReliefMesh is declared after the editor and does not
// exist yet at this point, so the function must not be called until construction has finished.
GApplication::GApplication()
    : homeScreen(*this), trackEditor(*this), vehicleEditor(*this),
      sculptEditor(*this, [this]() -> ReliefMesh& { return reliefMesh(); }),
      documentOpener(&::openDocument) {
    registerProjectKinds();
    editors = {&trackEditor, &vehicleEditor, &sculptEditor};
    scanProjectFolders(projectLists, true);
    // Has to be set before the first layout, update or draw, which use currentScreen without a
    // null check.
    currentScreen = &homeScreen;
    homeIcon = findIcon(kMainAtlas, "home");
    logoIcon = findIcon(kSecondAtlas, "tolvaneLogo");
    arrowIcon = findIcon(kMainAtlas, "tabArrow");
    // The same icon and colour fill all five pairs, so the button's look does not change with its
    // state.
    homeButton.setIcons(homeIcon, white, homeIcon, white, homeIcon, white, homeIcon, white,
                        homeIcon, white);
    logoButton.setIcons(logoIcon, white, logoIcon, white, logoIcon, white, logoIcon, white,
                        logoIcon, white);
    homeScreen.showSelector();
}

void GApplication::layout(int l, int t, int width, int height) {
    ScreenMetrics& metrics = screenMetrics();
    // The minimum is applied in window pixels, before any halving. With pixel doubling, a 400 x
    // 300 window is treated as 520 x 520 and laid out as 260 x 260 logical units, while the
    // metrics keep 520 x 520.
    int w = std::max(width, minimumWidth);
    int h = std::max(height, minimumHeight);
    metrics.windowWidth = w;
    metrics.windowHeight = h;
    if (metrics.pixelDoubling) {
        l /= 2;
        t /= 2;
        w /= 2;
        h /= 2;
    }
    GWidget::layout(l, t, w, h);
    // These are edges, not a size: in the 260 x 260 example the screen runs from y = 54 to y =
    // 260, and the home button below gets left 8, top 200, right 62 and bottom 254.
    screenRect = {0, kTopBarHeight, w, h};
    layoutCurrentScreen();
    const int homeLeft = screenRect.left + kHomeButtonLeft;
    const int homeBottom = h - kHomeButtonBottomGap;
    homeButton.layout(homeLeft, homeBottom - kHomeButtonSize, homeLeft + kHomeButtonSize,
                      homeBottom);
    // Without its icon the logo gets no width, and the layout still completes.
    const int logoWidth = logoIcon != nullptr ? logoIcon->width() : 0;
    logoButton.layout(kLogoLeft, kLogoTop, kLogoLeft + logoWidth, kLogoBottom);
}

ReliefMesh& GApplication::reliefMesh() {
    if (!sharedReliefMesh) {
        sharedReliefMesh = std::make_unique<ReliefMesh>();
    }
    return *sharedReliefMesh;
}

void GApplication::layoutCurrentScreen() {
    currentScreen->layout(screenRect.left, screenRect.top, screenRect.right, screenRect.bottom);
}

void GApplication::update(float elapsed) {
    // The arrow, unless the screen chooses another cursor in its update or draw; outside the
    // window the last cursor stays.
    const PointerModel& pointer = pointers();
    // The edges count as outside: a pointer at 0, or exactly at right or bottom, leaves the cursor
    // alone.
    if (pointer.mouseX > 0 && pointer.mouseX < right && pointer.mouseY > 0 &&
        pointer.mouseY < bottom) {
        currentCursor = &uiSkin().cursorArrow;
    }
    currentScreen->update(elapsed);
}

void GApplication::draw(float elapsed) {
    glClearColor(kClearGrey, kClearGrey, kClearGrey, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    quadBatch().empty();
    setFullViewport();
    flushBatch();
    // The screen goes first so that the home button and the logo end up over it.
    currentScreen->draw(elapsed);
    homeButton.draw(elapsed);
    logoButton.draw(elapsed);
    flushBatch();
    // Comes last because the screen may still pick a cursor while it draws.
    applyCursor();
}

void GApplication::homeButtonAction() {
    // On the home screen the button steps back to the selector; there is no editor to leave.
    if (currentScreen == &homeScreen) {
        homeScreen.returnToSelector();
        return;
    }
    // The editor is found by comparing with currentScreen, so this has to happen before
    // currentScreen is changed below.
    for (ProjectEditor* editor : editors) {
        if (&editor->screen() == currentScreen) {
            editor->leave();
        }
    }
    currentScreen = &homeScreen;
    homeScreen.showSelector();
    layoutCurrentScreen();
    // The index was set when the project was opened or created, so the transition starts from that
    // project.
    homeScreen.projectSelector.startCloseTransition(currentProjectIndex);
}

ViewportRect GApplication::homeButtonArea() const {
    return {homeButton.left, homeButton.top, homeButton.right, homeButton.bottom};
}

// Gives the first editor that accepts the kind, or null when none does; callers must check.
ProjectEditor* GApplication::editorFor(ProjectKind kind) {
    for (ProjectEditor* editor : editors) {
        if (editor->edits(kind)) {
            return editor;
        }
    }
    return nullptr;
}

void GApplication::createProject(NewProject what) {
    const FolderKind kind = folderKindOf(what);
    const ProjectKindMakers& makers = projectKindMakers(kind);
    // Tested before the folder is made, so a kind that cannot be created leaves nothing on the
    // disk.
    if (makers.created == nullptr) {
        return;
    }
    const NewProjectFolder folder =
        makeProjectFolder(baseFolder() / "Projects", baseFolder() / "RecycleBin",
                          kind == FolderKind::Vehicle ? kVehicleSuffix : "");
    if (!folder.created) {
        reportNoProjectFolder(folder.problem);
        return;
    }
    // Saved before it is listed: a project whose files cannot be written leaves no folder.
    std::unique_ptr<GProject> made = makers.created(projectLists, folder.name, what);
    if (!saveNewProject(*made)) {
        return;
    }
    // Taken before the append, when the size equals the new project's index: with four projects
    // listed, the new one gets index 4.
    currentProjectIndex = static_cast<int>(projectLists.projects.size());
    projectLists.projects.push_back(std::move(made));
    // The pointer in made has been moved into the list, so the project is reached through the list
    // from here on.
    GProject& project = *projectLists.projects.back();

    currentScreen = &homeScreen;
    homeScreen.showSelector();
    layoutCurrentScreen();
    // The tiles are rebuilt after the append and before the transition starts, so that the new
    // project is among them. The home screen stays current here; a kind without an editor simply
    // remains listed.
    homeScreen.projectSelector.rebuildTiles();
    if (ProjectEditor* editor = editorFor(project.kind)) {
        homeScreen.projectSelector.startCreateTransition(project, *editor, what);
    }
}

void GApplication::openProject(int index) {
    // An index outside the list is ignored, and so is a kind without an editor; in both cases the
    // current screen and index stay as they were.
    if (index < 0 || index >= static_cast<int>(projectLists.projects.size())) {
        return;
    }
    GProject& project = *projectLists.projects[index];
    ProjectEditor* editor = editorFor(project.kind);
    if (editor == nullptr) {
        return;
    }
    // Loading a full picture can take a while.
    currentCursor = &uiSkin().cursorHourGlass;
    // Applied at once, because the call to open holds up the frame and the usual applyCursor at
    // the end of draw would come too late. The arrow set afterwards is left for that later call.
    applyCursor();
    editor->open(project);
    currentProjectIndex = index;
    currentScreen = &editor->screen();
    layoutCurrentScreen();
    currentCursor = &uiSkin().cursorArrow;
}

void GApplication::drawHomeTabArrow() {
    if (arrowIcon == nullptr) {
        return;
    }
    // Centres the arrow over the home button: with edges 8 and 62 the middle is 35, so an icon 20
    // wide starts at 25.
    const int x = (homeButton.left + homeButton.right) / 2 - arrowIcon->width() / 2;
    drawIcon(arrowIcon, x, homeButton.top - kTabArrowRise, white);
}

bool GApplication::openDocument(const std::string& target) {
    if (documentOpener(target)) {
        return true;
    }
    if (!kiosk()) {
        reportUnopenedDocument(target);
    }
    return false;
}

std::string GApplication::websiteAddress() const {
    return programSettings().websiteAddress;
}

std::string GApplication::competitionAddress() const {
    return programSettings().competitionEmailAddress;
}

std::string GApplication::userGuidePath() const {
    return (dataFolder() / kUserGuideDocument).string();
}

bool GApplication::kiosk() const {
    return programSettings().kiosk;
}

bool GApplication::photosAsTaken() const {
    return programSettings().photosAsTaken;
}

void GApplication::rememberPhotosAsTaken(bool asTaken) {
    std::string why;
    // The leading :: selects the free function, which the member of the same name would otherwise
    // hide.
    if (!::rememberPhotosAsTaken(asTaken, &why)) {
        std::fprintf(stderr,
                     "quillory: the choice about photos is kept only until Quillory "
                     "closes: %s\n",
                     why.c_str());
    }
}
