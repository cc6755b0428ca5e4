/*
 * Draws the selector page and moves its slides and project transitions on frame by frame. A draw
 * lays the page out again from the slide's progress, refills the tiles, paints background, buttons
 * and previews, and then advances whatever is running, so an ending takes effect after the tiles
 * are painted. A slide leads grid.gridRect from slideFrom to slideTo and the button column follows
 * it; at the end another page may become home->currentPage. In a transition the editor and the
 * project do the flying, and an opened or created project is handed to the host when its flight is
 * over.
 */
#include "projects/GHomeScreenProjectSelectorWidget.h"

#include "projects/GHomeScreenWidget.h"
#include "projects/ScreenHost.h"
#include "ui/Cursor.h"
#include "ui/Drawing.h"
#include "ui/Easing.h"
#include "ui/ImageAtlas.h"
#include "ui/PanelPieces.h"
#include "ui/PointerModel.h"
#include "ui/Rectangles.h"
#include "ui/RenderStateGuard.h"
#include "ui/UiSkin.h"
#include "ui/ViewportClip.h"

#include <algorithm>

namespace {

constexpr const char* kButtonAtlas = "Marrowby2_RGBA";
constexpr Colour kGridBackground{247, 247, 247, 0};
constexpr Colour kColumnBackground{240, 240, 240, 0};
// Under the grid while it slides, where the manage page's button band will be.
constexpr Colour kSlideStrip{20, 20, 20, 0};
constexpr Colour kOutsideWhileSliding{0, 0, 0, 0};

// Compares addresses, not contents, and gives -1 when the project is not in the list;
// finishTransition then opens nothing.
int indexInList(const ProjectLists& lists, const GProject* project) {
    for (std::size_t i = 0; i < lists.projects.size(); ++i) {
        if (lists.projects[i].get() == project) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

GHomeScreenProjectSelectorWidget::GHomeScreenProjectSelectorWidget(ScreenHost& host_,
                                                                   GHomeScreenWidget& home_)
    : host(&host_), home(&home_), grid(ProjectTileGrid::Shape::EdgeToEdge, true) {
    newRaceTrackButton.setIcon(findIcon(kButtonAtlas, "newRaceTrack"));
    newModelButton.setIcon(findIcon(kButtonAtlas, "newModel"));
    newTemplateVehicleButton.setIcon(findIcon(kButtonAtlas, "newModelWithTemplate"));
    newSculptButton.setIcon(findIcon(kButtonAtlas, "newSculpt"));
    userGuideButton.setIcon(findIcon(kButtonAtlas, "userGuide"));
    websiteButton.setIcon(findIcon(kButtonAtlas, "website"));
    for (GIconButtonWidget* button : columnButtons()) {
        button->shrinkToFit = true;
    }
}

// layout gives entry i the i-th row from the top, so the order here decides where each button
// stands.
std::array<GIconButtonWidget*, GHomeScreenProjectSelectorWidget::kButtonCount>
GHomeScreenProjectSelectorWidget::columnButtons() {
    return {&newRaceTrackButton, &newModelButton,  &newTemplateVehicleButton,
            &newSculptButton,    &userGuideButton, &websiteButton};
}

// Reads innerRect, so layout sets that first; with innerRect.left at 6 and a column 180 wide the
// grid starts at 186.
ViewportRect GHomeScreenProjectSelectorWidget::restingGridRect() const {
    return {innerRect.left + columnWidth, innerRect.top, innerRect.right, innerRect.bottom};
}

void GHomeScreenProjectSelectorWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    // The guide and the website open other programs, and a kiosk never leads out of this one.
    userGuideButton.visible = !host->kiosk();
    websiteButton.visible = !host->kiosk();
    innerRect = pageInnerRect(l, t, r, b);
    grid.gridRect = slide.running ? lerpRect(slideFrom, slideTo, slide.eased()) : restingGridRect();
    // The column hangs on the grid's left edge and not on the page's, which carries it along in a
    // slide: a grid starting at 186 puts it at 6 to 186, one starting at 86 at -94 to 86.
    buttonColumn = {grid.gridRect.left - columnWidth, innerRect.top, grid.gridRect.left,
                    innerRect.bottom};
    const int h = buttonColumn.bottom - buttonColumn.top;
    const auto buttons = columnButtons();
    // Multiplying before dividing spreads the remainder over the rows and lets each row end where
    // the next begins. A height of 100 gives edges at 0, 16, 33, 50, 66, 83 and 100, with nothing
    // left over at the bottom.
    for (int i = 0; i < kButtonCount; ++i) {
        buttons[static_cast<std::size_t>(i)]->layout(
            buttonColumn.left, buttonColumn.top + h * i / kButtonCount, buttonColumn.right,
            buttonColumn.top + h * (i + 1) / kButtonCount);
    }
}

void GHomeScreenProjectSelectorWidget::rebuildTiles() {
    grid.rebuild(host->lists().projects);
}

void GHomeScreenProjectSelectorWidget::startSlide(SelectorSlide kind, float duration) {
    const ViewportRect resting = restingGridRect();
    // The offset is the inner width taken negative: an inner page from 6 to 794 moves by -788,
    // which brings the grid's right edge to 6, the inner page's left edge.
    const ViewportRect shifted = shiftedRect(resting, innerRect.left - innerRect.right);
    ViewportRect manageGrid;
    if (kind == SelectorSlide::toManage || kind == SelectorSlide::fromManage) {
        // The manage page is laid out where it will be shown: over this page.
        GHomeScreenDeleteAndCopyWidget& manage = home->deleteAndCopy;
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
    slideKind = kind;
    slide.start(duration);
}

// Records the flight and hands it to the editor; advanceTransition then moves it on in each draw.
// For open and create the caller has run the editor's prepareFlight first, while a close comes
// here without it.
void GHomeScreenProjectSelectorWidget::startTransition(TransitionKind kind, GProject& project,
                                                       ProjectEditor& editor, int tile,
                                                       const ViewportRect& tileSide) {
    transitionActive = true;
    transitionKind = kind;
    transitionProject = &project;
    transitionEditor = &editor;
    transitionTile = tile;
    editor.startFlight(project, tileSide, kind);
}

void GHomeScreenProjectSelectorWidget::startCloseTransition(int projectIndex) {
    const auto& projects = host->lists().projects;
    if (projectIndex < 0 || projectIndex >= static_cast<int>(projects.size())) {
        return;
    }
    // The tiles date from an earlier refill and the list may have changed since, so they are
    // refilled before the project's tile is looked up.
    rebuildTiles();
    GProject& project = *projects[projectIndex];
    const int tile = grid.tileOf(&project);
    ProjectEditor* editor = host->editorFor(project.kind);
    if (tile < 0 || editor == nullptr) {
        return;
    }
    startTransition(TransitionKind::close, project, *editor, tile, tileRect(tile));
}

const GIconButtonWidget& GHomeScreenProjectSelectorWidget::buttonFor(NewProject what) const {
    switch (what) {
    case NewProject::raceTrack:
        return newRaceTrackButton;
    case NewProject::vehicle:
        return newModelButton;
    case NewProject::templateVehicle:
        return newTemplateVehicleButton;
    case NewProject::sculpt:
        return newSculptButton;
    }
    return newModelButton;
}

// The flight starts from a rectangle without size in the middle of the button: one from 6 to 186
// across and 100 to 200 down gives 96, 150 for both corners.
void GHomeScreenProjectSelectorWidget::startCreateTransition(GProject& project,
                                                             ProjectEditor& editor,
                                                             NewProject what) {
    const GIconButtonWidget& button = buttonFor(what);
    const int x = (button.left + button.right) / 2;
    const int y = (button.top + button.bottom) / 2;
    editor.prepareFlight(project, TransitionKind::create);
    startTransition(TransitionKind::create, project, editor, grid.tileOf(&project), {x, y, x, y});
}

bool GHomeScreenProjectSelectorWidget::pointerDown(int, int x, int y) {
    // While the page slides away, whatever a press started would wait unseen and surprise
    // the child when the selector comes back; while a project flies, it is already going.
    if (transitionActive || slide.running) {
        return true;
    }
    if (!rectContains(buttonColumn, x, y)) {
        const int tile = grid.tileAt(x, y);
        // A kind without an editor has nowhere to open.
        ProjectEditor* editor = tile >= 0 ? host->editorFor(grid.tiles[tile]->kind) : nullptr;
        if (editor != nullptr) {
            GProject& project = *grid.tiles[tile];
            editor->prepareFlight(project, TransitionKind::open);
            startTransition(TransitionKind::open, project, *editor, tile, tileRect(tile));
        }
        return true;
    }
    if (newRaceTrackButton.containsPoint(x, y)) {
        home->requestNewProject(NewProject::raceTrack);
    } else if (newModelButton.containsPoint(x, y)) {
        home->requestNewProject(NewProject::vehicle);
    } else if (newTemplateVehicleButton.containsPoint(x, y)) {
        home->requestNewProject(NewProject::templateVehicle);
    } else if (newSculptButton.containsPoint(x, y)) {
        home->requestNewProject(NewProject::sculpt);
    } else if (userGuideButton.containsPoint(x, y)) {
        host->openDocument(host->userGuidePath());
    } else if (websiteButton.containsPoint(x, y)) {
        host->openDocument(host->websiteAddress());
    }
    return true;
}

void GHomeScreenProjectSelectorWidget::draw(float elapsed) {
    layout(left, top, right, bottom);
    const PointerModel& pointer = pointers();
    const float mx = pointer.mouseX;
    const float my = pointer.mouseY;
    for (GIconButtonWidget* button : columnButtons()) {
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
        grid.tiles[i]->setPreviewHovered(i == hovered);
    }

    const ViewportRect& g = grid.gridRect;
    drawGridBackground();
    // The grid's bottom leaves innerRect.bottom on the way to the manage page and back; in the
    // recycle-bin slides it stays there and the strip has no height.
    if (slide.running) {
        drawRectangle(g.left, g.bottom, g.right, innerRect.bottom, kSlideStrip);
    }
    drawRectangle(buttonColumn.left, buttonColumn.top, buttonColumn.right, buttonColumn.bottom,
                  kColumnBackground);

    // The buttons are clipped to the page while they slide.
    {
        const ViewportClip clip(innerRect);
        for (GIconButtonWidget* button : columnButtons()) {
            button->draw(elapsed);
        }
    }

    for (int i = 0; i < grid.count(); ++i) {
        if (transitionActive && grid.tiles[i] == transitionProject) {
            continue;
        }
        ViewportRect r = tileRect(i);
        // Leaves the tile's top line to drawGridBackground, which paints just that line when the
        // preview is live.
        r.top += 1;
        grid.tiles[i]->drawPreview(elapsed, r);
        submitDrawing();
    }

    if (sliding(SelectorSlide::toRecycleBin) || sliding(SelectorSlide::fromRecycleBin)) {
        drawRecycleBinAlongside(elapsed);
    }
    if (transitionActive) {
        advanceTransition(elapsed);
    }
    if (slide.running) {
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
        // With 4 columns, places 3, 7 and 11 end a row; their gap runs to the grid's edge, as
        // place i + 1 lies in the next row.
        const bool lastColumn = i % grid.columns == grid.columns - 1;
        // The gap up to the next column, and the line above the tile's preview.
        background(r.right, r.top, lastColumn ? g.right : tileRect(i + 1).left, r.bottom);
        // The index test comes first because places past the last tile have no entry in
        // grid.tiles. Those are painted whole, and so is the tile whose project is in flight.
        const bool live = i < grid.count() && grid.tiles[i]->hasLivePreview() &&
                          !(transitionActive && grid.tiles[i] == transitionProject);
        background(r.left, r.top, r.right, live ? r.top + 1 : r.bottom);
        lastBottom = std::max(lastBottom, r.bottom);
    }
    // What the rows leave at the bottom.
    background(g.left, lastBottom, g.right, g.bottom);
}

void GHomeScreenProjectSelectorWidget::drawRecycleBinAlongside(float elapsed) {
    GHomeScreenRecycleBinWidget& bin = home->recycleBin;
    const ViewportRect& g = grid.gridRect;
    // Lays the bin out a full page wide from the grid's right edge, so both move as one: for a
    // page from 0 to 800 and a grid ending at 400 it reaches from 400 to 1200.
    bin.layout(g.right, top, right + g.right - left, bottom);
    bin.drawPage(elapsed, slide.eased(), false, slideKind == SelectorSlide::toRecycleBin);
    const ViewportRect window = host->windowArea();
    const int windowWidth = window.right;
    const int windowHeight = window.bottom;
    // Both pages stick out of the inner page during the slide, and these two rectangles cover the
    // window beside it. The window is taken to start at 0, 0, so its right and bottom edges serve
    // as its size.
    drawRectangle(0, 0, innerRect.left - 1, windowHeight, kOutsideWhileSliding);
    drawRectangle(innerRect.right, 0, windowWidth, windowHeight, kOutsideWhileSliding);
}

void GHomeScreenProjectSelectorWidget::advanceTransition(float elapsed) {
    if (transitionProject == nullptr) {
        transitionActive = false;
        return;
    }
    // The page fades to white while a project opens, and back while it closes.
    const int n = static_cast<int>(255.0f * transitionProject->flightProgress());
    // Transparency 0 is solid and 255 invisible. At a progress of 0.25 n is 63, so a closing
    // project still lies under a nearly solid white, while an opening one has a faint white at
    // 192.
    const int transparency = transitionKind == TransitionKind::close ? n : 255 - n;
    const ViewportRect& g = grid.gridRect;
    drawRectangle(g.left, g.top, g.right, g.bottom, {255, 255, 255, transparency});
    if (transitionProject->advanceFlight(elapsed)) {
        finishTransition();
    }
}

// Clears the running state before calling out and keeps the project in a local, so whatever
// endFlight and openProject lead to finds no transition under way.
void GHomeScreenProjectSelectorWidget::finishTransition() {
    transitionActive = false;
    GProject* project = transitionProject;
    transitionProject = nullptr;
    transitionEditor->endFlight(*project, transitionKind);
    // An open or create flight goes on to open the project by its place in the list, looked up now
    // because that may have changed during the flight; a close ends here.
    const int index = indexInList(host->lists(), project);
    if (index < 0 || transitionKind == TransitionKind::close) {
        return;
    }
    host->openProject(index);
}

void GHomeScreenProjectSelectorWidget::advanceSlide(float elapsed) {
    if (!slide.advance(elapsed)) {
        return;
    }
    // After a slide away the target page becomes home->currentPage and home is laid out again,
    // which ends the temporary placing used for the slide. The slides back leave home->currentPage
    // as it is.
    switch (slideKind) {
    case SelectorSlide::toManage:
        home->deleteAndCopy.refreshInUse();
        home->currentPage = &home->deleteAndCopy;
        home->layout(home->left, home->top, home->right, home->bottom);
        break;
    case SelectorSlide::toRecycleBin:
        home->currentPage = &home->recycleBin;
        home->layout(home->left, home->top, home->right, home->bottom);
        break;
    case SelectorSlide::fromManage:
    case SelectorSlide::fromRecycleBin:
        break;
    }
}
