#pragma once
// The manage page of the home screen (tab 0): every race track and vehicle as a tile. The user
// marks tiles by pressing them or dragging across them and presses the delete button; the
// marked projects fly into the recycle-bin tab and their folders move to RecycleBin/. Vehicles
// that some track uses as a building wear an "In use" badge (they can still be deleted).
//
// Rules:
//   - Marks belong to tile places, not to projects: the tiles are refilled every frame and the
//     marks keep their places while the user switches pages.
//   - A drag gives every tile from the first pressed one to the one under the mouse the value
//     the first press gave; the others go back to what they were when the drag began.
//   - Presses do nothing while the delete animation runs.

#include "projects/ProjectTileGrid.h"
#include "ui/GIconButtonWidget.h"
#include "ui/GWidget.h"
#include "ui/QuadBatch.h"
#include "ui/Timeline.h"

#include <vector>

class GHomeScreenWidget;
class GIcon;
class ScreenHost;
struct ProjectLists;

// The slides of the manage page.
enum class ManageSlide {
    toRecycleBin,   // the page slides left and the recycle bin comes in from the right
    fromRecycleBin, // and back
};

class GHomeScreenDeleteAndCopyWidget : public GWidget {
public:
    static constexpr float kDeleteSeconds = 0.6f;
    static constexpr float kSlideSeconds = 1.0f;

    GHomeScreenDeleteAndCopyWidget(ScreenHost& host, GHomeScreenWidget& home);

    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;
    bool pointerUp(int pointer, int x, int y) override;

    void startSlide(ManageSlide kind);
    bool sliding(ManageSlide kind) const { return slide.running && slideKind == kind; }
    // Marks every vehicle that is the model of some building of some track as in use, after
    // every track has looked its buildings' models up again.
    void refreshInUse();
    // Gives tiles dragStartTile .. `tile` (either order) dragValue and all others their value
    // from when the drag began.
    void applyDragMarks(int tile);

    ScreenHost* host;
    GHomeScreenWidget* home;        // the screen, with its tab bar and the recycle bin
    ProjectLists* lists;            // the application's project lists
    GIconButtonWidget deleteButton; // "toolDelete"; fills the button band
    ViewportRect pageRect;          // the page inset by 6, 6, 6 and 4; moves during a slide
    ViewportRect buttonBand;        // under the grid, 48 units high
    ProjectTileGrid grid;           // gridRect, tiles, tileProjectIndex, columns, rows
    std::vector<int> marked;        // per tile: 1 when chosen for deletion
    bool dragMarking = false;       // a press is marking tiles as it moves
    int dragStartTile = 0;
    bool dragValue = false;            // what the drag gives the tiles it covers
    std::vector<int> marksAtDragStart; // marked, when the drag began
    Timeline deletion;                 // the marked tiles are flying into the recycle-bin tab
    Timeline slide;
    ManageSlide slideKind = ManageSlide::toRecycleBin;
    const GIcon* inUseIcon; // "inUse"

private:
    // Places the grid, the button band and the delete button inside a page rectangle.
    void placeIn(const ViewportRect& page);
    ViewportRect restingPageRect() const;
    void drawTileFrames(int hovered);
    void drawInUseBadges(int hovered);
    void drawRecycleBinAlongside(float elapsed, float progress);
    void advanceDelete(float elapsed);
    void advanceSlide(float elapsed);
};
