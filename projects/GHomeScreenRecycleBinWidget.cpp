/*
 * Shows the recycled projects and plays the two animations that take them out of the bin. A press
 * just marks a tile or starts a timeline; drawPage refills the tiles, draws them at rest, in
 * flight or shrinking, and when a timeline ends has the marked projects restored or the bin
 * emptied. draw shows the page at rest and scans the folders first if needed, while the selector
 * calls drawPage directly during a slide. The marks in restoreMarked go by tile place, so their
 * number has to follow the grid's.
 */
#include "projects/GHomeScreenRecycleBinWidget.h"

#include "projects/RecycleBin.h"
#include "projects/ScreenHost.h"
#include "ui/Drawing.h"
#include "ui/Easing.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/PanelPieces.h"
#include "ui/PointerModel.h"
#include "ui/Rectangles.h"
#include "ui/UiSkin.h"

#include <algorithm>

namespace {

constexpr const char* kAtlas = "Marrowby2_RGBA";
// The header runs from 7 units below the page's top to 54, between 6 units from the left and
// 7 from the right; the grid fills the rest but for 7 units at the sides and 5 at the bottom.
constexpr int kHeaderHeight = 54;
constexpr int kHeaderLeftInset = 6;
constexpr int kHeaderTopInset = 7;
constexpr int kSideInset = 7;
constexpr int kGridBottomInset = 5;
// The delete-all button's right edge from the page's right edge, and the loading note's from
// the header's.
constexpr int kDeleteAllRightGap = 23;
constexpr int kLoadingRightGap = 26;
constexpr Colour kPageBackground{245, 245, 245, 0};
constexpr Colour kLoadingColour{255, 255, 255, 128};
constexpr Colour kDimming{0, 0, 0, 100};
constexpr int kTileFrameGrowth = 3;
constexpr Colour kFramePlain{220, 220, 220, 0};
constexpr Colour kFrameRestoring{255, 100, 0, 0};
// Emptied tiles shrink into a square of this side around their centre.
constexpr int kEmptyTargetSide = 2;

} // namespace

GHomeScreenRecycleBinWidget::GHomeScreenRecycleBinWidget(ScreenHost& host_)
    : host(&host_), lists(&host_.lists()), grid(ProjectTileGrid::Shape::Framed, true),
      titleIcon(findIcon(kAtlas, "recycleBinText")), loadingIcon(findIcon(kAtlas, "loading")) {
    deleteAllButton.setIcon(findIcon(kAtlas, "deleteAllButton"));
}

void GHomeScreenRecycleBinWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    frameRect = pageInnerRect(l, t, r, b);
    headerRect = {l + kHeaderLeftInset, t + kHeaderTopInset, r - kSideInset, t + kHeaderHeight};
    grid.gridRect = {l + kSideInset, t + kHeaderHeight, r - kSideInset, b - kGridBottomInset};
    const GIcon* icon = deleteAllButton.icons[0];
    const int w = icon != nullptr ? icon->width() : 0;
    const int h = icon != nullptr ? icon->height() : 0;
    // The middle of the header, the same line the title is centred on: with t at 0 it is (54 + 7)
    // / 2 = 30, so an icon 32 high runs from 14 to 46. Without an icon the button has no size.
    const int buttonTop = (t + (t + kHeaderHeight) + kHeaderTopInset) / 2 - h / 2;
    deleteAllButton.layout(r - kDeleteAllRightGap - w, buttonTop, r - kDeleteAllRightGap,
                           buttonTop + h);
}

void GHomeScreenRecycleBinWidget::draw(float elapsed) {
    // drawPage does not scan, so a bin that has not been read yet slides in with the loading icon
    // and is read when it is first drawn at rest.
    if (!lists->recycleBinScanned) {
        scanProjectFolders(*lists, false);
    }
    drawPage(elapsed, 0.0f, true, false);
}

bool GHomeScreenRecycleBinWidget::pointerDown(int, int x, int y) {
    if (!rectContains(headerRect, x, y)) {
        const int tile = grid.tileAt(x, y);
        // Restoring is refused while the bin empties, and emptying below while tiles fly, so
        // presses cannot set both timelines running.
        if (!emptying.running && tile >= 0 && tile < static_cast<int>(restoreMarked.size())) {
            // A further press during the animation sends one more tile and starts it again.
            restoreMarked[tile] = 1;
            restoring.start(kRestoreSeconds);
        }
        return true;
    }
    if (lists->recycleBinScanned && !restoring.running && deleteAllButton.containsPoint(x, y)) {
        emptying.start(kEmptySeconds);
    }
    return true;
}

void GHomeScreenRecycleBinWidget::drawPage(float elapsed, float slideProgress, bool drawFrame,
                                           bool slidingIn) {
    const PointerModel& pointer = pointers();
    deleteAllButton.showHover(pointer.mouseX, pointer.mouseY);
    grid.rebuild(lists->recycledProjects);
    // Straight after the refill, as the loops below index the marks by tile; marks already set
    // stay and added ones start at 0.
    restoreMarked.resize(grid.count(), 0);

    const ViewportRect& g = grid.gridRect;
    drawRectangle(g.left, g.top, g.right, g.bottom, kPageBackground);
    if (!restoring.running) {
        drawTileFrames();
    }
    drawHeader(slideProgress, slidingIn);
    // A tile is drawn in one place per frame: a shrinking one further down, a flying one by
    // advanceRestore, the rest here.
    if (!emptying.running) {
        for (int i = 0; i < grid.count(); ++i) {
            if (!(restoring.running && restoreMarked[i])) {
                grid.tiles[i]->drawPreview(elapsed, grid.tileRect(i));
            }
        }
    }
    if (drawFrame) {
        drawPanel(uiSkin().sunk, frameRect.left, frameRect.top, frameRect.right, frameRect.bottom);
    }
    // After the frame, so that the tiles pass over it on their way to the home button.
    if (restoring.running) {
        advanceRestore(elapsed);
    }
    if (emptying.running) {
        const float q = emptying.progress();
        for (int i = 0; i < grid.count(); ++i) {
            const ViewportRect tile = grid.tileRect(i);
            // At half progress a tile 100 wide is 51 wide, halfway to the square of side 2.
            grid.tiles[i]->drawPreview(elapsed,
                                       lerpRect(tile, centredSquare(tile, kEmptyTargetSide), q));
        }
    }
    // Painted after the moving tiles, so it dims them too as long as they are over the grid.
    drawRectangle(g.left, g.top, g.right, g.bottom, kDimming);
    if (emptying.running) {
        advanceEmpty(elapsed);
    }
}

void GHomeScreenRecycleBinWidget::drawTileFrames() {
    const PanelPieces& frame = uiSkin().radius3;
    for (int i = 0; i < grid.count(); ++i) {
        const ViewportRect r = grownRect(grid.tileRect(i), kTileFrameGrowth);
        drawPanelTinted(frame, r.left, r.top, r.right, r.bottom,
                        restoreMarked[i] ? kFrameRestoring : kFramePlain);
    }
}

void GHomeScreenRecycleBinWidget::drawHeader(float slideProgress, bool slidingIn) {
    const ViewportRect& h = headerRect;
    drawRectangle(h.left, h.top, h.right, h.bottom, kPageBackground);
    if (titleIcon != nullptr) {
        const int y = (h.top + h.bottom) / 2 - titleIcon->height() / 2;
        const int x = h.left + (y - h.top);
        // At a progress of 0.25 the title has transparency 191 when sliding in and 63 when sliding
        // out; at rest draw passes 0 and it is solid.
        const float fade = slidingIn ? 1.0f - slideProgress : slideProgress;
        const int transparency = std::clamp(static_cast<int>(fade * 255.0f), 0, 255);
        drawIcon(titleIcon, x, y, {255, 255, 255, transparency});
    }
    if (lists->recycleBinScanned) {
        deleteAllButton.draw(0.0f);
    } else if (loadingIcon != nullptr) {
        const int x = h.right - kLoadingRightGap - loadingIcon->width();
        const int y = (h.top + h.bottom) / 2 - loadingIcon->height() / 2;
        drawIcon(loadingIcon, x, y, kLoadingColour);
    }
}

void GHomeScreenRecycleBinWidget::advanceRestore(float elapsed) {
    const float q = restoring.progress();
    const ViewportRect target = centredSquare(host->homeButtonArea(), 1);
    for (int i = 0; i < grid.count(); ++i) {
        if (restoreMarked[i]) {
            grid.tiles[i]->drawPreview(elapsed, lerpRect(grid.tileRect(i), target, q));
        }
    }
    if (!restoring.advance(elapsed)) {
        return;
    }
    // Restoring changes the list, so the projects are picked before any of them moves.
    std::vector<GProject*> chosen;
    for (int i = 0; i < grid.count(); ++i) {
        if (restoreMarked[i]) {
            chosen.push_back(grid.tiles[i]);
        }
    }
    for (GProject* project : chosen) {
        restoreProject(*lists, project);
    }
    // Marks belong to places, and the remaining tiles move up; an old mark would send off
    // whichever project came to stand there.
    std::fill(restoreMarked.begin(), restoreMarked.end(), 0);
    grid.rebuild(lists->recycledProjects);
}

void GHomeScreenRecycleBinWidget::advanceEmpty(float elapsed) {
    if (!emptying.advance(elapsed)) {
        return;
    }
    emptyRecycleBin(*lists);
    // The tiles point to projects of the list that was just emptied, so they are refilled before
    // anything draws them again.
    grid.rebuild(lists->recycledProjects);
}
