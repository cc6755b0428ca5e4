/*
 * Lays out and runs a screen made of one current page and a tab bar below it. layout derives the
 * page rectangle, the bar and the strip that takes tab presses; draw and the pointer methods rely
 * on these. A press in the strip goes to the tabs, other presses to the page.
 */
#include "ui/GTabbedScreenWidget.h"

#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/PanelPieces.h"
#include "ui/Rectangles.h"
#include "ui/UiSkin.h"

namespace {

// The arrow's top lies this far above the tab bar's top.
constexpr int kTabArrowRise = 2;

} // namespace

GTabbedScreenWidget::GTabbedScreenWidget(const BarShape& barShape)
    : tabArrowIcon(findIcon("Marrowby_RGBA", "tabArrow")), shape(barShape) {}

void GTabbedScreenWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    pageRect = {l + kMargin, t + kMargin, r - kMargin, b - kBandHeight};
    int width = shape.width;
    // A shape width of 0 means "fit the items": three items 40 wide with spacing 10 and padding 8
    // give 158. A null item still takes its spacing.
    if (width == 0) {
        for (const GThumbnail* item : tabBar.items) {
            width += (item != nullptr ? item->width() : 0) + tabBar.spacing;
        }
        width += shape.padding;
    }
    tabBar.layout(r - kMargin - width, pageRect.bottom, r - kMargin, b - shape.bottomGap);
    // With widening, the press area also reaches the screen's right and bottom edges.
    tabStrip = shape.pressWidening > 0
                   ? ViewportRect{tabBar.left - shape.pressWidening, pageRect.bottom, r, b}
                   : tabBar.bounds();
    if (currentPage != nullptr) {
        layoutPage(*currentPage);
    }
}

void GTabbedScreenWidget::layoutPage(GWidget& page) const {
    page.layout(pageRect.left, pageRect.top, pageRect.right, pageRect.bottom - kPageBottomInset);
}

void GTabbedScreenWidget::draw(float elapsed) {
    drawPage(elapsed);
    // Drawn after the page, so the panel's pieces lie over the page's edges.
    drawPanel(uiSkin().mainPanel, pageRect.left, pageRect.top, pageRect.right, pageRect.bottom);
    const int tab = arrowTab();
    // A negative tab means no arrow.
    if (tab >= 0 && tabArrowIcon != nullptr) {
        const ViewportRect r = tabRect(tab);
        const int x = (r.left + r.right) / 2 - tabArrowIcon->width() / 2 + arrowNudge(tab);
        drawIcon(tabArrowIcon, x, tabBar.top - kTabArrowRise, kOpaqueWhite);
    }
    if (showsTabBar()) {
        tabBar.draw(elapsed);
    }
}

bool GTabbedScreenWidget::pointerDown(int pointer, int x, int y) {
    if (takesTabPresses() && rectContains(tabStrip, x, y)) {
        tabPress.capture(pointer);
        tabPressed(x, y);
        return true;
    }
    currentPage->pointerDown(pointer, x, y);
    return true;
}

bool GTabbedScreenWidget::pointerMove(int pointer, int x, int y) {
    currentPage->pointerMove(pointer, x, y);
    return true;
}

bool GTabbedScreenWidget::pointerUp(int pointer, int x, int y) {
    // The page did not receive this pointer's press, so it must not receive the release either.
    if (tabPress.release(pointer)) {
        return true;
    }
    currentPage->pointerUp(pointer, x, y);
    return true;
}
