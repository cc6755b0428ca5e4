/*
 * Runs the page on which projects are marked by pressing or dragging across their tiles and then
 * sent to the recycle bin. A press only changes marks or starts the delete animation; draw does
 * the rest in each frame. It places the page, applies the drag, rebuilds the grid, paints, and
 * last of all advances the animations, whose ends recycle the projects or switch the page. The
 * marks run parallel to the grid's tiles by index, so they are resized after the grid is rebuilt
 * and before the tiles are painted.
 */
#include "projects/GHomeScreenDeleteAndCopyWidget.h"

#include "projects/GHomeScreenWidget.h"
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

constexpr int kButtonBandHeight = 48;
constexpr Colour kPageBackground{245, 245, 245, 0};
constexpr Colour kOutsideWhileSliding{230, 230, 230, 0};
// The frame behind a tile, by whether it is marked and whether the mouse is over it.
constexpr int kTileFrameGrowth = 3;
constexpr Colour kFramePlain{230, 230, 230, 0};
constexpr Colour kFrameMarked{255, 100, 0, 30};
constexpr Colour kFrameHovered{255, 100, 0, 140};
constexpr Colour kFrameMarkedHovered{255, 100, 0, 0};
// The "In use" badge: a dark translucent box a little larger than its words.
constexpr int kBadgeGrowX = 5;
constexpr int kBadgeGrowY = 4;
constexpr Colour kBadgeBox{0, 0, 0, 50};
// Deleted tiles shrink into a square of this side on the recycle-bin tab.
constexpr int kDeleteTargetSide = 8;

} // namespace

GHomeScreenDeleteAndCopyWidget::GHomeScreenDeleteAndCopyWidget(ScreenHost& host_,
                                                               GHomeScreenWidget& home_)
    : host(&host_), home(&home_), lists(&host_.lists()),
      grid(ProjectTileGrid::Shape::Framed, false), inUseIcon(findIcon("Marrowby2_RGBA", "inUse")) {
    deleteButton.setIcon(findIcon("Marrowby_RGBA", "toolDelete"));
}

// Worked out from the widget's own bounds and not from pageRect, which a slide moves, so offsets
// cannot add up from frame to frame.
ViewportRect GHomeScreenDeleteAndCopyWidget::restingPageRect() const {
    return pageInnerRect(left, top, right, bottom);
}

// Moves the grid, the band and the button together, so presses match what is drawn during a slide
// as well. A page from 0,0 to 400,300 gives a grid from 1,1 to 399,252 and a band from 252 down to
// 300.
void GHomeScreenDeleteAndCopyWidget::placeIn(const ViewportRect& page) {
    pageRect = page;
    grid.gridRect = {page.left + 1, page.top + 1, page.right - 1, page.bottom - kButtonBandHeight};
    buttonBand = {page.left, page.bottom - kButtonBandHeight, page.right, page.bottom};
    // The page's only button takes the whole band.
    deleteButton.layout(buttonBand.left, buttonBand.top, buttonBand.right, buttonBand.bottom);
}

void GHomeScreenDeleteAndCopyWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    placeIn(restingPageRect());
}

void GHomeScreenDeleteAndCopyWidget::startSlide(ManageSlide kind) {
    slideKind = kind;
    slide.start(kSlideSeconds);
}

// Clearing is finished for the whole list before marking begins; in a single loop, a mark set on a
// later project would be wiped when its turn came.
void GHomeScreenDeleteAndCopyWidget::refreshInUse() {
    for (const std::unique_ptr<GProject>& project : lists->projects) {
        project->inUse = false;
    }
    linkAllProjects(*lists);
    for (const std::unique_ptr<GProject>& project : lists->projects) {
        project->markProjectsInUse();
    }
}

// Marks the run of tiles between the drag's start and `tile`, and restores the others from the
// marks held at the start. A drag from tile 2 to 5 and back to 3 therefore gives tiles 4 and 5
// their old marks again. The count is the shorter of the two lists, since the number of tiles can
// change during a drag.
void GHomeScreenDeleteAndCopyWidget::applyDragMarks(int tile) {
    const int count = static_cast<int>(std::min(marked.size(), marksAtDragStart.size()));
    const int first = std::min(dragStartTile, tile);
    const int last = std::max(dragStartTile, tile);
    for (int i = 0; i < count; ++i) {
        marked[i] = i >= first && i <= last ? dragValue : marksAtDragStart[i];
    }
}

bool GHomeScreenDeleteAndCopyWidget::pointerDown(int, int x, int y) {
    // The marks decide which tiles are flying and which projects go at the end, so they must not
    // change while the animation runs.
    if (deletion.running) {
        return true;
    }
    if (!rectContains(buttonBand, x, y)) {
        const int tile = grid.tileAt(x, y);
        if (tile >= 0 && tile < static_cast<int>(marked.size())) {
            marked[tile] = marked[tile] ? 0 : 1;
            // The first tile's new state is what the drag spreads: starting on a marked tile
            // unmarks the others it crosses.
            dragValue = marked[tile] != 0;
            dragStartTile = tile;
            marksAtDragStart = marked;
            dragMarking = true;
        }
        return true;
    }
    if (deleteButton.containsPoint(x, y)) {
        // This starts only the animation; the projects stay in the list until advanceDelete sees
        // it end.
        deletion.start(kDeleteSeconds);
    }
    return true;
}

bool GHomeScreenDeleteAndCopyWidget::pointerUp(int, int, int) {
    dragMarking = false;
    return true;
}

void GHomeScreenDeleteAndCopyWidget::draw(float elapsed) {
    const ViewportRect resting = restingPageRect();
    const float progress = slide.eased();
    if (slide.running) {
        // One page width to the left: a page resting at 10 to 410 is away at -390 to 10. Leaving
        // for the recycle bin runs from resting to away, and arriving runs the other way.
        const ViewportRect away = shiftedRect(resting, resting.left - resting.right);
        placeIn(slideKind == ManageSlide::toRecycleBin ? lerpRect(resting, away, progress)
                                                       : lerpRect(away, resting, progress));
    } else {
        // Also puts the page exactly in place on the first frame after a slide.
        placeIn(resting);
    }

    const PointerModel& pointer = pointers();
    const float mx = pointer.mouseX;
    const float my = pointer.mouseY;
    // The drag is followed here from the mouse position, once a frame. With no tile under the
    // mouse the marks stay as they were.
    if (dragMarking) {
        const int tile = grid.tileAt(mx, my);
        if (tile >= 0) {
            applyDragMarks(tile);
        }
    }
    deleteButton.showHover(mx, my);
    grid.rebuild(lists->projects);
    // Tiles added at the end start unmarked.
    marked.resize(grid.count(), 0);

    const int hovered = grid.tileAt(mx, my, kTileFrameGrowth);
    const ViewportRect& g = grid.gridRect;
    drawRectangle(g.left, g.top, g.right, g.bottom, kPageBackground);
    if (!deletion.running) {
        drawTileFrames(hovered);
    }
    drawRectangle(buttonBand.left, buttonBand.top, buttonBand.right, buttonBand.bottom,
                  kPageBackground);
    deleteButton.draw(elapsed);
    for (int i = 0; i < grid.count(); ++i) {
        // Marked tiles are left out during a delete because advanceDelete draws them in flight;
        // they would otherwise appear twice.
        if (!(deletion.running && marked[i])) {
            grid.tiles[i]->drawPreview(elapsed, grid.tileRect(i));
        }
    }
    if (slide.running) {
        drawRecycleBinAlongside(elapsed, progress);
        const ViewportRect window = host->windowArea();
        const int windowWidth = window.right;
        const int windowHeight = window.bottom;
        // Painted after both pages, these cover what sticks out to the left and right of the
        // resting page while they slide.
        drawRectangle(0, 0, resting.left - 1, windowHeight, kOutsideWhileSliding);
        drawRectangle(resting.right, 0, windowWidth, windowHeight, kOutsideWhileSliding);
    }
    if (!deletion.running) {
        drawInUseBadges(hovered);
    }
    drawPanel(uiSkin().sunk, pageRect.left, pageRect.top, pageRect.right, pageRect.bottom);
    // Comes after the panel so that the flying tiles pass over the page's frame on their way to
    // the tab.
    if (deletion.running) {
        advanceDelete(elapsed);
    }
    if (slide.running) {
        advanceSlide(elapsed);
    }
}

void GHomeScreenDeleteAndCopyWidget::drawTileFrames(int hovered) {
    const PanelPieces& frame = uiSkin().radius3;
    for (int i = 0; i < grid.count(); ++i) {
        const ViewportRect r = grownRect(grid.tileRect(i), kTileFrameGrowth);
        const bool isMarked = marked[i] != 0;
        const bool isHovered = i == hovered;
        const Colour tint = isMarked ? (isHovered ? kFrameMarkedHovered : kFrameMarked)
                                     : (isHovered ? kFrameHovered : kFramePlain);
        drawPanelTinted(frame, r.left, r.top, r.right, r.bottom, tint);
    }
}

void GHomeScreenDeleteAndCopyWidget::drawInUseBadges(int hovered) {
    if (inUseIcon == nullptr) {
        return;
    }
    const PanelPieces& box = uiSkin().radius5;
    for (int i = 0; i < grid.count(); ++i) {
        GProject* project = grid.tiles[i];
        if (!project->inUse) {
            continue;
        }
        const ViewportRect tile = grid.tileRect(i);
        // Centred on the tile: for a tile from 100 to 200 and a picture 40 wide, x is 130 and the
        // box runs from 125 to 175.
        const int x = (tile.left + tile.right) / 2 - inUseIcon->width() / 2;
        const int y = (tile.top + tile.bottom) / 2 - inUseIcon->height() / 2;
        drawPanelTinted(box, x - kBadgeGrowX, y - kBadgeGrowY, x + inUseIcon->width() + kBadgeGrowX,
                        y + inUseIcon->height() + kBadgeGrowY, kBadgeBox);
        drawIcon(inUseIcon, x, y, i == hovered ? kAccentOrange : kOpaqueWhite);
    }
}

void GHomeScreenDeleteAndCopyWidget::drawRecycleBinAlongside(float elapsed, float progress) {
    GHomeScreenRecycleBinWidget& bin = home->recycleBin;
    const int homeWidth = home->width();
    // Laid out from the grid's right edge, which placeIn has just moved, so the bin's page travels
    // joined to this one.
    bin.layout(grid.gridRect.right, top, grid.gridRect.right + homeWidth, bottom);
    bin.drawPage(elapsed, progress, false, slideKind == ManageSlide::toRecycleBin);
}

// Draws the marked tiles on their way from their places to the small square on the tab, then moves
// the animation on. Only in the frame in which it ends are the projects recycled.
void GHomeScreenDeleteAndCopyWidget::advanceDelete(float elapsed) {
    const float q = deletion.progress();
    const ViewportRect target =
        centredSquare(home->tabRect(GHomeScreenWidget::kRecycleBinTab), kDeleteTargetSide);
    for (int i = 0; i < grid.count(); ++i) {
        if (marked[i]) {
            grid.tiles[i]->drawPreview(elapsed, lerpRect(grid.tileRect(i), target, q));
        }
    }
    if (!deletion.advance(elapsed)) {
        return;
    }
    // Recycling changes the list, so the projects are picked before any of them moves.
    std::vector<GProject*> chosen;
    for (int i = 0; i < grid.count(); ++i) {
        if (marked[i]) {
            chosen.push_back(grid.tiles[i]);
        }
    }
    for (GProject* project : chosen) {
        recycleProject(*lists, project);
    }
    // The marks go by index, so any left set would fall on whichever tiles take the places of
    // those gone.
    std::fill(marked.begin(), marked.end(), 0);
    grid.rebuild(lists->projects);
}

void GHomeScreenDeleteAndCopyWidget::advanceSlide(float elapsed) {
    if (!slide.advance(elapsed)) {
        return;
    }
    // The page changes only now, because until the slide ends this widget draws both pages. The
    // new layout also takes the bin from its sliding position to its resting one.
    if (slideKind == ManageSlide::toRecycleBin) {
        home->currentPage = &home->recycleBin;
        home->layout(home->left, home->top, home->right, home->bottom);
    } else {
        // On arrival the in-use flags are worked out once, not in each frame, as that goes through
        // every project.
        refreshInUse();
    }
}
