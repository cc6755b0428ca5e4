#pragma once
// The recycle bin of the home screen (tab 1): the thrown-away race tracks, vehicles and
// sculpted models, dimmed. Pressing a tile restores its project (it flies to the home button
// and its folder moves back to Projects/); the delete-all button empties the bin for good.
//
// Rules:
//   - The bin is listed the first time the page is drawn; until then it shows "Loading...".
//   - drawPage is the whole drawing; the selector and the manage page call it while they slide
//     the page in or out.
//   - While the bin is being emptied tiles cannot be restored, and while tiles are being
//     restored the bin cannot be emptied, so that nothing the user asked back is deleted.

#include "projects/ProjectTileGrid.h"
#include "ui/GIconButtonWidget.h"
#include "ui/GWidget.h"
#include "ui/QuadBatch.h"
#include "ui/Timeline.h"

#include <vector>

class ScreenHost;
class GIcon;
struct ProjectLists;

class GHomeScreenRecycleBinWidget : public GWidget {
public:
    static constexpr float kRestoreSeconds = 0.6f;
    static constexpr float kEmptySeconds = 0.6f;

    explicit GHomeScreenRecycleBinWidget(ScreenHost& host);

    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;
    // Draws the page; `slideProgress` (0..1) fades the title in while `slidingIn`, and out
    // otherwise; the sunk frame only with `drawFrame`.
    void drawPage(float elapsed, float slideProgress, bool drawFrame, bool slidingIn);

    ScreenHost* host;
    ProjectLists* lists;               // the application's project lists
    GIconButtonWidget deleteAllButton; // "deleteAllButton", in the header
    ViewportRect frameRect;            // the page inset by 6, 6, 6 and 4
    ViewportRect headerRect;           // the title strip
    ProjectTileGrid grid;              // gridRect, tiles, tileProjectIndex, columns, rows
    std::vector<int> restoreMarked;    // per tile: 1 while it flies back
    Timeline restoring;                // the tiles marked in restoreMarked fly to the home button
    Timeline emptying;                 // every tile shrinks away
    const GIcon* titleIcon;            // "recycleBinText"
    const GIcon* loadingIcon;          // "loading"

private:
    void drawTileFrames();
    void drawHeader(float slideProgress, bool slidingIn);
    void advanceRestore(float elapsed);
    void advanceEmpty(float elapsed);
};
