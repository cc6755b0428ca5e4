#pragma once
// The shell of a screen with pages: a framed page area, and under its bottom-right corner a bar
// of tab icons with the tab arrow above the chosen one. The home screen and the editors are
// built on it. The shell lays out the page area and the bar, draws the frame, the bar and the
// arrow around the page on show, and routes pointer events: presses in the bar's strip to the
// screen's tabPressed, everything else to the page on show.
//
// Lifecycle: built once with its screen; the screen adds its tab icons and sets `currentPage`
// before the first layout, and changes `currentPage` when a tab (or its own animation) says so.
//
// Rules:
//   - Page area: (left + 6, top + 6, right - 6, bottom - 60); pages are laid out in it 2 units
//     short at the bottom. The band below holds the home button on the left and the tab bar on
//     the right, 6 units from the screen's right edge.
//   - The release of the pointer that pressed in the bar's strip ends the tab press and goes to
//     no page; every other release, and every move, goes to the page on show.
//   - The arrow stands 2 units above the bar, centred on the tab arrowTab() names; none when
//     that is -1.

#include "ui/GThumbnailBarWidget.h"
#include "ui/GWidget.h"
#include "ui/PointerCapture.h"
#include "ui/QuadBatch.h"

class GIcon;

class GTabbedScreenWidget : public GWidget {
public:
    static constexpr int kMargin = 6;
    static constexpr int kBandHeight = 60; // below the page area
    static constexpr int kPageBottomInset = 2;

    // How the bar sits in the band: the two screens' bars differ only in these.
    struct BarShape {
        int width = 0;         // fixed width; 0: as wide as the tabs and their gaps plus padding
        int padding = 12;      // beyond the tabs and gaps, when the width follows them
        int bottomGap = 6;     // between the bar's bottom and the screen's bottom
        int pressWidening = 0; // the strip that takes tab presses reaches this much further left
                               // than the bar, and on to the screen's right and bottom edges
    };

    explicit GTabbedScreenWidget(const BarShape& shape);

    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;
    bool pointerMove(int pointer, int x, int y) override;
    bool pointerUp(int pointer, int x, int y) override;

    // Lays the page out in the page area.
    void layoutPage(GWidget& page) const;
    ViewportRect tabRect(int tab) const { return tabBar.itemRect(tab); }

    GThumbnailBarWidget tabBar;
    GWidget* currentPage = nullptr; // laid out, drawn and given pointer events
    ViewportRect pageRect;          // the framed page area
    ViewportRect tabStrip;          // where presses belong to the tab bar
    PointerCapture tabPress;        // a press in the strip being held
    const GIcon* tabArrowIcon;      // "tabArrow"

protected:
    // A press in the tab strip at (x, y).
    virtual void tabPressed(int x, int y) = 0;
    // Whether the bar is drawn now, and whether its strip takes presses (not while something
    // flies over it).
    virtual bool showsTabBar() const { return tabBar.visible; }
    virtual bool takesTabPresses() const { return showsTabBar(); }
    // Draws the page on show.
    virtual void drawPage(float elapsed) { currentPage->draw(elapsed); }
    // The tab the arrow points at, or -1 for none.
    virtual int arrowTab() const { return tabBar.selected; }
    // How far the arrow stands right of the tab's centre.
    virtual int arrowNudge(int) const { return 0; }

private:
    BarShape shape;
};
