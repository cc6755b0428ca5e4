#pragma once
// The home screen: the first screen of the program and the one every editor returns to. It
// shows one of three pages inside a framed page area, with a two-tab bar under the page's
// bottom-right corner: the project selector (shown at start and brought back by the home
// button), the manage page (tab 0) and the recycle bin (tab 1). Moves between pages slide.
//
// Built once with the application and kept for the whole run; the current page, the pages'
// marks and their animations survive every change of screen.
//
// Rules:
//   - The current page changes only at the end of a slide, on a tab press from the recycle
//     bin, and through the home button.
//   - Presses in the tab strip belong to the home screen; all others go to the current page.
//   - New projects asked for by the selector's buttons are made at the start of the next draw.

#include "projects/GHomeScreenDeleteAndCopyWidget.h"
#include "projects/GHomeScreenProjectSelectorWidget.h"
#include "projects/GHomeScreenRecycleBinWidget.h"
#include "ui/GThumbnailBarWidget.h"
#include "ui/GWidget.h"
#include "ui/QuadBatch.h"

class GApplication;
class GIcon;

class GHomeScreenWidget : public GWidget {
public:
    static constexpr int kManageTab = 0;
    static constexpr int kRecycleBinTab = 1;

    explicit GHomeScreenWidget(GApplication& application);

    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;
    bool pointerUp(int pointer, int x, int y) override;

    // Makes the project selector the current page (the caller lays the screen out).
    void showSelector() { currentPage = &projectSelector; }
    // The home button pressed on this screen: from the manage page or the recycle bin the
    // selector slides back in; on the selector nothing happens.
    void returnToSelector();
    // The rectangle of tab 0 or 1.
    ViewportRect tabRect(int tab) const { return tabBar.itemRect(tab); }

    GApplication* application;
    GThumbnailBarWidget tabBar; // "projectSelector" (manage) and "recycleBin"
    GHomeScreenProjectSelectorWidget projectSelector;
    GHomeScreenDeleteAndCopyWidget deleteAndCopy;
    GHomeScreenRecycleBinWidget recycleBin;
    GWidget* currentPage = nullptr; // laid out, drawn and given pointer events
    int pageMargin = 6;             // between the screen's edges and the page frame
    ViewportRect pageRect;          // the framed page area
    ViewportRect tabArea;           // the strip whose presses belong to the tab bar
    const GIcon* tabArrowIcon;      // drawn above the tab that is (or becomes) selected
    bool tabPressed = false;        // a press in tabArea is being held ...
    int tabPressPointer = 0;        // ... by this pointer
    bool newTrackRequested = false; // carried out at the start of the next draw
    bool newVehicleRequested = false;
    bool newTemplateVehicleRequested = false;

private:
    void pressTab(int tab);
    // The selector is current and a project is growing out of (or into) a tile.
    bool selectorTransitionRunning() const;
    // Which tab the arrow points at, or -1 while the selector is shown at rest.
    int arrowTab() const;
};
