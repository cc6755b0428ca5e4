#include "app/GApplication.h"

#include "app/Cursor.h"
#include "platform/BaseFolder.h"
#include "platform/MessageBox.h"
#include "platform/OpenDocument.h"
#include "projects/ProjectFolderName.h"
#include "projects/ProjectFolders.h"
#include "race/RaceRules.h"
#include "track/GMapProject.h"
#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/ScreenMetrics.h"
#include "ui/UiSkin.h"
#include "vehicle/G3DModelProject.h"

#include <GL/glew.h>

#include <algorithm>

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

// Told once per failure, plainly: the child's new project could not be made.
void reportNoProjectFolder() {
    showMessageBox("ERROR", "A new project could not be made: there is no room for its folder "
                            "in the Projects folder.");
}

} // namespace

GApplication::GApplication()
    : homeScreen(*this), trackEditor(*this), documentOpener(&::openDocument) {
    scanProjectFolders(projectLists, true);
    currentScreen = &homeScreen;
    homeIcon = findIcon(kMainAtlas, "home");
    logoIcon = findIcon(kSecondAtlas, "tolvaneLogo");
    arrowIcon = findIcon(kMainAtlas, "tabArrow");
    homeButton.setIcons(homeIcon, white, homeIcon, white, homeIcon, white, homeIcon, white,
                        homeIcon, white);
    logoButton.setIcons(logoIcon, white, logoIcon, white, logoIcon, white, logoIcon, white,
                        logoIcon, white);
    homeScreen.showSelector();
}

void GApplication::layout(int l, int t, int width, int height) {
    ScreenMetrics& metrics = screenMetrics();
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
    screenRect = {0, kTopBarHeight, w, h};
    currentScreen->layout(screenRect.left, screenRect.top, screenRect.right, screenRect.bottom);
    const int homeLeft = screenRect.left + kHomeButtonLeft;
    const int homeBottom = h - kHomeButtonBottomGap;
    homeButton.layout(homeLeft, homeBottom - kHomeButtonSize, homeLeft + kHomeButtonSize,
                      homeBottom);
    const int logoWidth = logoIcon != nullptr ? logoIcon->width() : 0;
    logoButton.layout(kLogoLeft, kLogoTop, kLogoLeft + logoWidth, kLogoBottom);
}

void GApplication::update(float elapsed) {
    // The arrow, unless the screen chooses another cursor in its update or draw; outside the
    // window the last cursor stays.
    const PointerModel& pointer = pointers();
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
    currentScreen->draw(elapsed);
    homeButton.draw(elapsed);
    logoButton.draw(elapsed);
    flushBatch();
    applyCursor();
}

void GApplication::homeButtonAction() {
    if (currentScreen == &homeScreen) {
        homeScreen.returnToSelector();
        return;
    }
    currentScreen = &homeScreen;
    homeScreen.showSelector();
    homeScreen.layout(screenRect.left, screenRect.top, screenRect.right, screenRect.bottom);
    homeScreen.projectSelector.startCloseTransition(currentProjectIndex);
}

void GApplication::showCreatedProject(GProject* project) {
    currentScreen = &homeScreen;
    homeScreen.showSelector();
    homeScreen.layout(screenRect.left, screenRect.top, screenRect.right, screenRect.bottom);
    homeScreen.projectSelector.rebuildTiles();
    homeScreen.projectSelector.startCreateTransition(currentProjectIndex, project);
}

void GApplication::createTrackProject() {
    const NewProjectFolder folder =
        makeProjectFolder(baseFolder() / "Projects", baseFolder() / "RecycleBin", "");
    if (!folder.created) {
        reportNoProjectFolder();
        return;
    }
    currentProjectIndex = static_cast<int>(projectLists.projects.size());
    auto made = std::make_unique<GMapProject>(&projectLists);
    made->createNew(folder.name);
    GMapProject& track = *made;
    projectLists.projects.push_back(std::move(made));
    trackEditor.startNewProject(&track);
    // The vehicles wait on the start, and the preview camera is in place for the flight into
    // the editor.
    resetVehicles(track);
    track.viewMode = TrackCamera::kPreview;
    track.camera.updateCamera(0.0f, false, false, false, false, false, false, false, false, false);
    showCreatedProject(&track);
}

G3DModelProject* GApplication::newVehicleProject(bool fromTemplate) {
    const NewProjectFolder folder =
        makeProjectFolder(baseFolder() / "Projects", baseFolder() / "RecycleBin", kVehicleSuffix);
    if (!folder.created) {
        reportNoProjectFolder();
        return nullptr;
    }
    currentProjectIndex = static_cast<int>(projectLists.projects.size());
    auto vehicle = std::make_unique<G3DModelProject>();
    vehicle->createNew(folder.name, fromTemplate);
    G3DModelProject* made = vehicle.get();
    projectLists.projects.push_back(std::move(vehicle));
    return made;
}

void GApplication::createVehicleProject(bool fromTemplate) {
    G3DModelProject* vehicle = newVehicleProject(fromTemplate);
    if (vehicle == nullptr) {
        return;
    }
    vehicle->cameraMode = 0;
    showCreatedProject(vehicle);
}

GWidget* GApplication::prepareEditor(GProject& project) {
    // Each editor takes its project here and loads what it needs. Vehicles have no editor yet.
    if (project.kind != ProjectKind::RaceTrack) {
        return nullptr;
    }
    auto& track = static_cast<GMapProject&>(project);
    trackEditor.setProject(&track);
    track.ensurePictureLoaded();
    track.ensureBuildingModelsLoaded();
    return &trackEditor;
}

void GApplication::openProject(int index) {
    if (index < 0 || index >= static_cast<int>(projectLists.projects.size())) {
        return;
    }
    // Loading a full picture can take a while.
    currentCursor = &uiSkin().cursorHourGlass;
    applyCursor();
    if (GWidget* editor = prepareEditor(*projectLists.projects[index])) {
        currentProjectIndex = index;
        currentScreen = editor;
        currentScreen->layout(screenRect.left, screenRect.top, screenRect.right, screenRect.bottom);
    }
    currentCursor = &uiSkin().cursorArrow;
}

void GApplication::drawTabArrow() {
    if (arrowIcon == nullptr) {
        return;
    }
    const int x = (homeButton.left + homeButton.right) / 2 - arrowIcon->width() / 2;
    drawIcon(arrowIcon, x, homeButton.top - kTabArrowRise, white);
}
