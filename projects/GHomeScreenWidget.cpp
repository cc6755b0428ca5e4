#include "projects/GHomeScreenWidget.h"

#include "gfx/TriangleAllowance.h"
#include "projects/ScreenHost.h"
#include "ui/ImageAtlas.h"

namespace {

constexpr const char* kTabAtlas = "Marrowby2_RGBA";
// The tab bar is 98 units wide and reaches down to a unit above the screen's bottom; the strip
// that takes its presses is 50 units wider to the left.
constexpr GTabbedScreenWidget::BarShape kBarShape{98, 0, 1, 50};
constexpr float kManageSlideSeconds = 0.6f;
constexpr float kRecycleBinSlideSeconds = 1.0f;

} // namespace

GHomeScreenWidget::GHomeScreenWidget(ScreenHost& host_)
    : GTabbedScreenWidget(kBarShape), host(&host_), projectSelector(host_, *this),
      deleteAndCopy(host_, *this), recycleBin(host_) {
    currentPage = &projectSelector;
    tabBar.addItem(findIcon(kTabAtlas, "projectSelector"));
    tabBar.addItem(findIcon(kTabAtlas, "recycleBin"));
    tabBar.select(0);
}

void GHomeScreenWidget::returnToSelector() {
    if (currentPage == &deleteAndCopy) {
        // A slide towards the recycle bin that was under way is abandoned with the page.
        deleteAndCopy.slide.stop();
        showSelector();
        layout(left, top, right, bottom);
        projectSelector.startSlide(SelectorSlide::fromManage, kManageSlideSeconds);
    } else if (currentPage == &recycleBin) {
        showSelector();
        layout(left, top, right, bottom);
        projectSelector.startSlide(SelectorSlide::fromRecycleBin, kRecycleBinSlideSeconds);
    }
}

bool GHomeScreenWidget::selectorTransitionRunning() const {
    return currentPage == &projectSelector && projectSelector.transitionActive;
}

bool GHomeScreenWidget::showsTabBar() const {
    // The tab bar is hidden while a project grows out of its tile.
    return tabBar.visible && !selectorTransitionRunning();
}

bool GHomeScreenWidget::takesTabPresses() const {
    // The slide under way takes the page to its end first.
    return showsTabBar() && !(currentPage == &projectSelector && projectSelector.slide.running);
}

void GHomeScreenWidget::tabPressed(int x, int y) {
    pressTab(tabBar.itemAt(x, y));
}

void GHomeScreenWidget::pressTab(int tab) {
    if (tab == kRecycleBinTab) {
        if (currentPage == &recycleBin) {
            return;
        }
        if (currentPage == &deleteAndCopy) {
            if (!deleteAndCopy.sliding(ManageSlide::toRecycleBin)) {
                deleteAndCopy.startSlide(ManageSlide::toRecycleBin);
            }
            return;
        }
        projectSelector.startSlide(SelectorSlide::toRecycleBin, kRecycleBinSlideSeconds);
        return;
    }
    if (currentPage == &deleteAndCopy) {
        return;
    }
    if (currentPage == &recycleBin) {
        currentPage = &deleteAndCopy;
        layout(left, top, right, bottom);
        deleteAndCopy.startSlide(ManageSlide::fromRecycleBin);
        return;
    }
    projectSelector.startSlide(SelectorSlide::toManage, kManageSlideSeconds);
}

int GHomeScreenWidget::arrowTab() const {
    if (currentPage == &recycleBin) {
        return kRecycleBinTab;
    }
    if (currentPage == &deleteAndCopy) {
        return deleteAndCopy.sliding(ManageSlide::toRecycleBin) ? kRecycleBinTab : kManageTab;
    }
    if (projectSelector.sliding(SelectorSlide::toRecycleBin)) {
        return kRecycleBinTab;
    }
    if (projectSelector.sliding(SelectorSlide::toManage)) {
        return kManageTab;
    }
    return -1;
}

void GHomeScreenWidget::draw(float elapsed) {
    if (newProjectRequest) {
        const NewProject what = *newProjectRequest;
        newProjectRequest.reset();
        host->createProject(what);
    }
    {
        // Every live tile of the frame draws from one allowance.
        const SharedTriangleAllowance tiles;
        GTabbedScreenWidget::draw(elapsed);
    }
    // The arrow above the home button while the selector is shown at rest (or a project flies
    // out of its tile or back into it).
    const bool creating =
        selectorTransitionRunning() && projectSelector.transitionKind == TransitionKind::create;
    if (arrowTab() < 0 && currentPage == &projectSelector && !creating) {
        host->drawHomeTabArrow();
    }
}
