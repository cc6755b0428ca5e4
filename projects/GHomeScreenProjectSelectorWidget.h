#pragma once
// The project selector, the home screen's first page: a column of six large buttons beside a
// grid with one tile per race track, vehicle and sculpted model. The buttons, top to bottom: new
// race track, new vehicle, new bug vehicle from a printed template, new sculpt, user guide,
// website. The column's height is
// shared evenly between them; an icon taller or wider than its row is drawn smaller. Pressing a
// tile opens its project. The page also plays the slides to and from the manage and recycle-bin
// pages, and the transitions in which a project grows out of its tile (or a button) into its editor
// and shrinks back into its tile.
//
// Rules:
//   - Laid out again every frame, so that a slide moves the grid and the button column.
//   - At most one slide and one project transition run at a time; presses do nothing while a
//     transition runs.
//   - The page keeps its slide and transition state for the whole run.

#include "projects/NewProject.h"
#include "projects/ProjectEditor.h"
#include "projects/ProjectTileGrid.h"
#include "ui/GIconButtonWidget.h"
#include "ui/GWidget.h"
#include "ui/QuadBatch.h"
#include "ui/Timeline.h"

#include <array>

class GHomeScreenWidget;
class GProject;
class ScreenHost;

// The four page slides the selector plays.
enum class SelectorSlide {
    toManage,       // the grid moves into the manage page's grid
    fromManage,     // and back out of it
    toRecycleBin,   // the page slides left and the recycle bin comes in from the right
    fromRecycleBin, // and back
};

class GHomeScreenProjectSelectorWidget : public GWidget {
public:
    static constexpr int kColumnWidth = 180;

    GHomeScreenProjectSelectorWidget(ScreenHost& host, GHomeScreenWidget& home);

    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;

    // Refills the tiles from the application's project list.
    void rebuildTiles();
    ViewportRect tileRect(int index) const { return grid.tileRect(index); }
    int tileAt(int x, int y) const { return grid.tileAt(x, y); }
    void startSlide(SelectorSlide kind, float duration);
    bool sliding(SelectorSlide kind) const { return slide.running && slideKind == kind; }
    // The editor of projects[projectIndex] was left: it shrinks back into its tile.
    void startCloseTransition(int projectIndex);
    // The application has just made `project` as `what` asked: its editor grows out of the
    // button that asked for it.
    void startCreateTransition(GProject& project, ProjectEditor& editor, NewProject what);

    ScreenHost* host;
    GHomeScreenWidget* home; // the screen, with the pages the selector slides to
    static constexpr int kButtonCount = 6;

    GIconButtonWidget newRaceTrackButton; // the button column, top to bottom
    GIconButtonWidget newModelButton;
    GIconButtonWidget newTemplateVehicleButton; // a vehicle from a printed bug template
    GIconButtonWidget newSculptButton;
    GIconButtonWidget userGuideButton;
    GIconButtonWidget websiteButton;
    ViewportRect innerRect;         // the page inset by 6, 6, 6 and 4
    int columnWidth = kColumnWidth; // of the button column
    ViewportRect buttonColumn;      // left of the grid; moves with it
    ProjectTileGrid grid;           // gridRect, tiles, tileProjectIndex, columns, rows
    Timeline slide;
    SelectorSlide slideKind = SelectorSlide::toManage;
    ViewportRect slideFrom; // the grid's start and end during a slide
    ViewportRect slideTo;
    bool transitionActive = false;
    TransitionKind transitionKind = TransitionKind::open;
    GProject* transitionProject = nullptr;     // not drawn in its tile while it moves
    ProjectEditor* transitionEditor = nullptr; // the editor it flies into or out of
    int transitionTile = -1;                   // its tile when the transition started

private:
    // The button column, top to bottom.
    std::array<GIconButtonWidget*, kButtonCount> columnButtons();
    // The grid's place when no slide runs.
    ViewportRect restingGridRect() const;
    // The project flies between its tile side and its editor, into the editor or (close) out
    // of it.
    void startTransition(TransitionKind kind, GProject& project, ProjectEditor& editor, int tile,
                         const ViewportRect& tileSide);
    // The button that asks for such a project.
    const GIconButtonWidget& buttonFor(NewProject what) const;
    void drawRecycleBinAlongside(float elapsed);
    // The grid's background wherever no tile draws a live preview this frame: a live preview
    // clears its own tile to white, and the software renderer pays for every pixel twice when
    // the background lies under it.
    void drawGridBackground();
    void advanceTransition(float elapsed);
    void finishTransition();
    void advanceSlide(float elapsed);
};
