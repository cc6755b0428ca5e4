#include "projects/GHomeScreenWidget.h"

#include "app/GApplication.h"
#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/PanelPieces.h"
#include "ui/Rectangles.h"
#include "ui/UiSkin.h"

namespace {

constexpr const char* kTabAtlas = "Marrowby2_RGBA";
// Below the page frame a band of this height holds the home button and the tab bar.
constexpr int kBottomBandHeight = 54;
// The tab bar's width from the page's right edge, and the wider strip that takes its presses.
constexpr int kTabBarWidth = 98;
constexpr int kTabAreaWidth = 148;
// Pages end this far above the page frame's bottom.
constexpr int kPageBottomInset = 2;
constexpr float kManageSlideSeconds = 0.6f;
constexpr float kRecycleBinSlideSeconds = 1.0f;

} // namespace

GHomeScreenWidget::GHomeScreenWidget(GApplication& application_)
    : application(&application_), projectSelector(application_), deleteAndCopy(application_),
      recycleBin(application_), currentPage(&projectSelector),
      tabArrowIcon(findIcon("Marrowby_RGBA", "tabArrow")) {
    tabBar.addItem(findIcon(kTabAtlas, "projectSelector"));
    tabBar.addItem(findIcon(kTabAtlas, "recycleBin"));
    tabBar.select(0);
}

void GHomeScreenWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    const int m = pageMargin;
    pageRect = {l + m, t + m, r - m, b - m - kBottomBandHeight};
    tabBar.layout(r - m - kTabBarWidth, pageRect.bottom, r - m, b - 1);
    tabArea = {r - m - kTabAreaWidth, pageRect.bottom, r, b};
    currentPage->layout(pageRect.left, pageRect.top, pageRect.right,
                        pageRect.bottom - kPageBottomInset);
}

void GHomeScreenWidget::returnToSelector() {
    if (currentPage == &deleteAndCopy) {
        // A slide towards the recycle bin that was under way is abandoned with the page.
        deleteAndCopy.slideActive = false;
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

bool GHomeScreenWidget::pointerDown(int pointer, int x, int y) {
    // The tab bar is hidden while a project grows out of its tile; its strip then takes nothing.
    if (tabBar.visible && !selectorTransitionRunning() && rectContains(tabArea, x, y)) {
        // The slide under way takes the page to its end first.
        if (currentPage == &projectSelector && projectSelector.slideActive) {
            return true;
        }
        tabPressed = true;
        tabPressPointer = pointer;
        pressTab(tabBar.itemAt(x, y));
        return true;
    }
    currentPage->pointerDown(pointer, x, y);
    return true;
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

bool GHomeScreenWidget::pointerUp(int pointer, int x, int y) {
    if (tabPressed && pointer == tabPressPointer) {
        tabPressed = false;
        return true;
    }
    currentPage->pointerUp(pointer, x, y);
    return true;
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
    if (newTrackRequested) {
        newTrackRequested = false;
        application->createTrackProject();
    }
    if (newVehicleRequested) {
        newVehicleRequested = false;
        application->createVehicleProject(false);
    }
    if (newTemplateVehicleRequested) {
        newTemplateVehicleRequested = false;
        application->createVehicleProject(true);
    }

    currentPage->draw(elapsed);
    drawPanel(uiSkin().mainPanel, pageRect.left, pageRect.top, pageRect.right, pageRect.bottom);

    const int tab = arrowTab();
    const bool creating =
        selectorTransitionRunning() && projectSelector.transitionKind == TransitionKind::create;
    if (tab < 0 && currentPage == &projectSelector && !creating) {
        application->drawTabArrow();
    }
    if (tab >= 0 && tabArrowIcon != nullptr) {
        const ViewportRect r = tabRect(tab);
        const int x = (r.left + r.right) / 2 + 2 * tab - tabArrowIcon->width() / 2 - 2;
        drawIcon(tabArrowIcon, x, tabBar.top - 2, kOpaqueWhite);
    }
    if (!selectorTransitionRunning()) {
        tabBar.draw(elapsed);
    }
}
