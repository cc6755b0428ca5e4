#include "projects/GHomeScreenProjectSelectorWidget.h"

#include "app/Cursor.h"
#include "app/GApplication.h"
#include "app/PointerModel.h"
#include "app/Settings.h"
#include "platform/BaseFolder.h"
#include "projects/ProjectPreview.h"
#include "race/RaceRules.h"
#include "track/GMapEditorWidget.h"
#include "track/GMapProject.h"
#include "ui/Drawing.h"
#include "ui/Easing.h"
#include "ui/ImageAtlas.h"
#include "ui/PanelPieces.h"
#include "ui/Rectangles.h"
#include "ui/UiSkin.h"
#include "ui/ViewportClip.h"
#include "vehicle/G3DModelProject.h"

#include <algorithm>

namespace {

constexpr const char* kButtonAtlas = "Marrowby2_RGBA";
constexpr int kButtonCount = 4;
constexpr Colour kGridBackground{247, 247, 247, 0};
constexpr Colour kColumnBackground{240, 240, 240, 0};
// Under the grid while it slides, where the manage page's button band will be.
constexpr Colour kSlideStrip{20, 20, 20, 0};
constexpr Colour kOutsideWhileSliding{0, 0, 0, 0};

// A new project's files, written once its editor has opened.
void saveNewProject(GProject& project) {
    if (project.kind == ProjectKind::RaceTrack) {
        auto& track = static_cast<GMapProject&>(project);
        track.save();
        track.saveThumbnail();
        // The picture too, so that the track shows its paper on the next start as well.
        track.savePicture();
    } else if (project.kind == ProjectKind::Vehicle) {
        auto& vehicle = static_cast<G3DModelProject&>(project);
        vehicle.saveThumbnail();
        vehicle.savePicture();
        vehicle.saveMetaData();
    }
}

int indexInList(const ProjectLists& lists, const GProject* project) {
    for (std::size_t i = 0; i < lists.projects.size(); ++i) {
        if (lists.projects[i].get() == project) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

GHomeScreenProjectSelectorWidget::GHomeScreenProjectSelectorWidget(GApplication& application_)
    : application(&application_), grid(ProjectTileGrid::Shape::EdgeToEdge, true) {
    newRaceTrackButton.setIcon(findIcon(kButtonAtlas, "newRaceTrack"));
    newModelButton.setIcon(findIcon(kButtonAtlas, "newModel"));
    userGuideButton.setIcon(findIcon(kButtonAtlas, "userGuide"));
    websiteButton.setIcon(findIcon(kButtonAtlas, "website"));
    newTemplateVehicleButton.setIcon(findIcon(kButtonAtlas, "newModelWithTemplate"));
    newTemplateVehicleButton.visible = false;
}

ViewportRect GHomeScreenProjectSelectorWidget::restingGridRect() const {
    return {innerRect.left + columnWidth, innerRect.top, innerRect.right, innerRect.bottom};
}

void GHomeScreenProjectSelectorWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    innerRect = pageInnerRect(l, t, r, b);
    grid.gridRect = slideActive
                        ? lerpRect(slideFrom, slideTo, easedProgress(slideElapsed, slideDuration))
                        : restingGridRect();
    buttonColumn = {grid.gridRect.left - columnWidth, innerRect.top, grid.gridRect.left,
                    innerRect.bottom};
    const int h = buttonColumn.bottom - buttonColumn.top;
    GIconButtonWidget* buttons[kButtonCount] = {&newRaceTrackButton, &newModelButton,
                                                &userGuideButton, &websiteButton};
    for (int i = 0; i < kButtonCount; ++i) {
        buttons[i]->layout(buttonColumn.left, buttonColumn.top + h * i / kButtonCount,
                           buttonColumn.right, buttonColumn.top + h * (i + 1) / kButtonCount);
    }
}

void GHomeScreenProjectSelectorWidget::rebuildTiles() {
    grid.rebuild(application->projectLists.projects);
}

void GHomeScreenProjectSelectorWidget::startSlide(SelectorSlide kind, float duration) {
    const ViewportRect resting = restingGridRect();
    const ViewportRect shifted = shiftedRect(resting, innerRect.left - innerRect.right);
    ViewportRect manageGrid;
    if (kind == SelectorSlide::toManage || kind == SelectorSlide::fromManage) {
        // The manage page is laid out where it will be shown: over this page.
        GHomeScreenDeleteAndCopyWidget& manage = application->homeScreen.deleteAndCopy;
        manage.layout(left, top, right, bottom);
        manageGrid = manage.grid.gridRect;
    }
    switch (kind) {
    case SelectorSlide::toManage:
        slideFrom = resting;
        slideTo = manageGrid;
        break;
    case SelectorSlide::fromManage:
        slideFrom = manageGrid;
        slideTo = resting;
        break;
    case SelectorSlide::toRecycleBin:
        slideFrom = resting;
        slideTo = shifted;
        break;
    case SelectorSlide::fromRecycleBin:
        slideFrom = shifted;
        slideTo = resting;
        break;
    }
    slideActive = true;
    slideKind = kind;
    slideElapsed = 0.0f;
    slideDuration = duration;
}

ViewportRect GHomeScreenProjectSelectorWidget::editorViewRect(const GProject& project) const {
    // A track flies to where the editor's page on show draws it; a kind without its editor
    // over the whole page.
    if (project.kind == ProjectKind::RaceTrack) {
        return application->trackEditor.trackViewRect();
    }
    return innerRect;
}

int GHomeScreenProjectSelectorWidget::editorCameraMode(const GProject& project) const {
    if (project.kind == ProjectKind::RaceTrack) {
        return application->trackEditor.trackViewMode();
    }
    return kVehicleEditorCameraMode;
}

void GHomeScreenProjectSelectorWidget::startTransition(TransitionKind kind, GProject* project,
                                                       int tile, const ViewportRect& tileSide,
                                                       const ViewportRect& editorSide) {
    transitionActive = true;
    transitionKind = kind;
    transitionProject = project;
    transitionTile = tile;
    const int editorMode = editorCameraMode(*project);
    if (kind == TransitionKind::close) {
        startViewTransition(*project, editorSide, editorMode, tileSide, kPreviewCameraMode);
    } else {
        startViewTransition(*project, tileSide, kPreviewCameraMode, editorSide, editorMode);
    }
}

void GHomeScreenProjectSelectorWidget::prepareTrackEditor(GMapProject& track) {
    GMapEditorWidget& editor = application->trackEditor;
    editor.setProject(&track);
    resetVehicles(track);
    // The camera of the page the editor will show: the race camera on the race page.
    track.viewMode = editor.trackViewMode();
    track.camera.updateCamera(0.0f, false, false, false, false, false, false, false, false, false);
    const ViewportRect& screen = application->screenRect;
    editor.layout(screen.left, screen.top, screen.right, screen.bottom);
}

void GHomeScreenProjectSelectorWidget::startCloseTransition(int projectIndex) {
    const auto& projects = application->projectLists.projects;
    if (projectIndex < 0 || projectIndex >= static_cast<int>(projects.size())) {
        return;
    }
    rebuildTiles();
    GProject* project = projects[projectIndex].get();
    const int tile = grid.tileOf(project);
    if (tile < 0) {
        return;
    }
    startTransition(TransitionKind::close, project, tile, tileRect(tile), editorViewRect(*project));
}

void GHomeScreenProjectSelectorWidget::startCreateTransition(int, GProject* project) {
    if (project == nullptr) {
        return;
    }
    const GIconButtonWidget& button =
        project->kind == ProjectKind::RaceTrack ? newRaceTrackButton : newModelButton;
    const int x = (button.left + button.right) / 2;
    const int y = (button.top + button.bottom) / 2;
    startTransition(TransitionKind::create, project, grid.tileOf(project), {x, y, x, y},
                    editorViewRect(*project));
}

bool GHomeScreenProjectSelectorWidget::pointerDown(int, int x, int y) {
    // While the page slides away, whatever a press started would wait unseen and surprise
    // the child when the selector comes back; while a project flies, it is already going.
    if (transitionActive || slideActive) {
        return true;
    }
    if (!rectContains(buttonColumn, x, y)) {
        const int tile = grid.tileAt(x, y);
        if (tile >= 0) {
            GProject* project = grid.tiles[tile];
            if (project->kind == ProjectKind::RaceTrack) {
                prepareTrackEditor(static_cast<GMapProject&>(*project));
            }
            startTransition(TransitionKind::open, project, tile, tileRect(tile),
                            editorViewRect(*project));
        }
        return true;
    }
    GHomeScreenWidget& home = application->homeScreen;
    if (newRaceTrackButton.containsPoint(x, y)) {
        home.newTrackRequested = true;
    } else if (newModelButton.containsPoint(x, y)) {
        home.newVehicleRequested = true;
    } else if (newTemplateVehicleButton.containsPoint(x, y)) {
        home.newTemplateVehicleRequested = true;
    } else if (userGuideButton.containsPoint(x, y)) {
        application->openDocument((baseFolder() / kUserGuideDocument).string());
    } else if (websiteButton.containsPoint(x, y)) {
        application->openDocument(kMakerWebsiteAddress);
    }
    return true;
}

void GHomeScreenProjectSelectorWidget::draw(float elapsed) {
    layout(left, top, right, bottom);
    const PointerModel& pointer = pointers();
    const float mx = pointer.mouseX;
    const float my = pointer.mouseY;
    for (GIconButtonWidget* button :
         {&newRaceTrackButton, &newModelButton, &userGuideButton, &websiteButton}) {
        button->showHover(mx, my);
    }
    rebuildTiles();

    // Tracks (and sculptures) can be opened with a finger; vehicles keep the arrow.
    const int pointed = grid.tileAt(mx, my, 0, true);
    if (pointed >= 0 && grid.tiles[pointed]->kind != ProjectKind::Vehicle) {
        currentCursor = &uiSkin().cursorForefinger;
    }
    const int hovered = grid.tileAt(mx, my);
    for (int i = 0; i < grid.count(); ++i) {
        setPreviewHovered(*grid.tiles[i], i == hovered);
    }

    const ViewportRect& g = grid.gridRect;
    drawGridBackground();
    if (slideActive) {
        drawRectangle(g.left, g.bottom, g.right, innerRect.bottom, kSlideStrip);
    }
    drawRectangle(buttonColumn.left, buttonColumn.top, buttonColumn.right, buttonColumn.bottom,
                  kColumnBackground);

    // The buttons are clipped to the page while they slide.
    {
        const ViewportClip clip(innerRect);
        for (GIconButtonWidget* button :
             {&newRaceTrackButton, &newModelButton, &userGuideButton, &websiteButton}) {
            button->draw(elapsed);
        }
    }

    for (int i = 0; i < grid.count(); ++i) {
        if (transitionActive && grid.tiles[i] == transitionProject) {
            continue;
        }
        ViewportRect r = tileRect(i);
        r.top += 1;
        drawProjectPreview(*grid.tiles[i], elapsed, r);
    }

    if (sliding(SelectorSlide::toRecycleBin) || sliding(SelectorSlide::fromRecycleBin)) {
        drawRecycleBinAlongside(elapsed);
    }
    if (transitionActive) {
        advanceTransition(elapsed);
    }
    if (slideActive) {
        advanceSlide(elapsed);
    }
    drawPanel(uiSkin().sunk, innerRect.left, innerRect.top, innerRect.right, innerRect.bottom);
}

void GHomeScreenProjectSelectorWidget::drawGridBackground() {
    const ViewportRect& g = grid.gridRect;
    const auto background = [](int left, int top, int right, int bottom) {
        if (right > left && bottom > top) {
            drawRectangle(left, top, right, bottom, kGridBackground);
        }
    };
    int lastBottom = g.top;
    for (int i = 0; i < grid.columns * grid.rows; ++i) {
        const ViewportRect r = tileRect(i);
        const bool lastColumn = i % grid.columns == grid.columns - 1;
        // The gap up to the next column, and the line above the tile's preview.
        background(r.right, r.top, lastColumn ? g.right : tileRect(i + 1).left, r.bottom);
        const bool live = i < grid.count() && hasLivePreview(*grid.tiles[i]) &&
                          !(transitionActive && grid.tiles[i] == transitionProject);
        background(r.left, r.top, r.right, live ? r.top + 1 : r.bottom);
        lastBottom = std::max(lastBottom, r.bottom);
    }
    // What the rows leave at the bottom.
    background(g.left, lastBottom, g.right, g.bottom);
}

void GHomeScreenProjectSelectorWidget::drawRecycleBinAlongside(float elapsed) {
    GHomeScreenRecycleBinWidget& bin = application->homeScreen.recycleBin;
    const ViewportRect& g = grid.gridRect;
    bin.layout(g.right, top, right + g.right - left, bottom);
    bin.drawPage(elapsed, easedProgress(slideElapsed, slideDuration), false,
                 slideKind == SelectorSlide::toRecycleBin);
    const int windowWidth = application->right;
    const int windowHeight = application->bottom;
    drawRectangle(0, 0, innerRect.left - 1, windowHeight, kOutsideWhileSliding);
    drawRectangle(innerRect.right, 0, windowWidth, windowHeight, kOutsideWhileSliding);
}

void GHomeScreenProjectSelectorWidget::advanceTransition(float elapsed) {
    if (transitionProject == nullptr) {
        transitionActive = false;
        return;
    }
    // The page fades to white while a project opens, and back while it closes.
    const int n = static_cast<int>(255.0f * viewTransitionProgress(*transitionProject));
    const int transparency = transitionKind == TransitionKind::close ? n : 255 - n;
    const ViewportRect& g = grid.gridRect;
    drawRectangle(g.left, g.top, g.right, g.bottom, {255, 255, 255, transparency});
    if (advanceViewTransition(*transitionProject, elapsed)) {
        finishTransition();
    }
}

void GHomeScreenProjectSelectorWidget::finishTransition() {
    transitionActive = false;
    GProject* project = transitionProject;
    transitionProject = nullptr;
    const bool closing = transitionKind == TransitionKind::close;
    finishViewTransition(*project, closing ? kPreviewCameraMode : editorCameraMode(*project));
    const int index = indexInList(application->projectLists, project);
    if (index < 0 || closing) {
        return;
    }
    application->openProject(index);
    if (transitionKind == TransitionKind::create) {
        saveNewProject(*project);
    }
}

void GHomeScreenProjectSelectorWidget::advanceSlide(float elapsed) {
    slideElapsed += elapsed;
    if (slideElapsed <= slideDuration) {
        return;
    }
    slideActive = false;
    GHomeScreenWidget& home = application->homeScreen;
    switch (slideKind) {
    case SelectorSlide::toManage:
        home.deleteAndCopy.refreshInUse();
        home.currentPage = &home.deleteAndCopy;
        home.layout(home.left, home.top, home.right, home.bottom);
        break;
    case SelectorSlide::toRecycleBin:
        home.currentPage = &home.recycleBin;
        home.layout(home.left, home.top, home.right, home.bottom);
        break;
    case SelectorSlide::fromManage:
    case SelectorSlide::fromRecycleBin:
        break;
    }
}
