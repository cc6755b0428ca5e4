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
//     The strip takes no press while a project flies out of or into its tile, nor while the
//     selector slides.
//   - New projects asked for by the selector's buttons are made at the start of the next draw.

#include "projects/GHomeScreenDeleteAndCopyWidget.h"
#include "projects/GHomeScreenProjectSelectorWidget.h"
#include "projects/GHomeScreenRecycleBinWidget.h"
#include "projects/NewProject.h"
#include "ui/GTabbedScreenWidget.h"

#include <optional>

class ScreenHost;

class GHomeScreenWidget : public GTabbedScreenWidget {
public:
    static constexpr int kManageTab = 0;
    static constexpr int kRecycleBinTab = 1;

    explicit GHomeScreenWidget(ScreenHost& host);

    void draw(float elapsed) override;

    // Makes the project selector the current page (the caller lays the screen out).
    void showSelector() { currentPage = &projectSelector; }
    // The home button pressed on this screen: from the manage page or the recycle bin the
    // selector slides back in; on the selector nothing happens.
    void returnToSelector();
    // Asks for a new project, made at the start of the next draw.
    void requestNewProject(NewProject what) { newProjectRequest = what; }

    ScreenHost* host;
    GHomeScreenProjectSelectorWidget projectSelector;
    GHomeScreenDeleteAndCopyWidget deleteAndCopy;
    GHomeScreenRecycleBinWidget recycleBin;
    std::optional<NewProject> newProjectRequest; // carried out at the start of the next draw

protected:
    void tabPressed(int x, int y) override;
    bool showsTabBar() const override;
    bool takesTabPresses() const override;
    int arrowTab() const override;
    int arrowNudge(int tab) const override { return 2 * tab - 2; }

private:
    void pressTab(int tab);
    // The selector is current and a project is growing out of (or into) a tile.
    bool selectorTransitionRunning() const;
};
