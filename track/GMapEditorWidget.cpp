#include "track/GMapEditorWidget.h"

#include "app/GApplication.h"
#include "track/GMapProject.h"
#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/PanelPieces.h"
#include "ui/Rectangles.h"
#include "ui/UiSkin.h"

namespace {

constexpr const char* kTabAtlas = "Marrowby2_RGBA";
constexpr const char* kTabIcons[GMapEditorWidget::tabCount] = {
    "mapIcon", "landHeightIcon", "networkIcon", "maskIcon", "eyeIcon"};
// The tab arrow's top lies this far above the tab bar's top.
constexpr int kTabArrowRise = 2;

} // namespace

GMapEditorWidget::GMapEditorWidget(GApplication& application_)
    : application(&application_), picturePage(application_), racePage(application_, *this),
      tabArrowIcon(findIcon("Marrowby_RGBA", "tabArrow")) {
    for (const char* name : kTabIcons) {
        tabBar.addItem(findIcon(kTabAtlas, name));
    }
    tabBar.markSelectedInOrange = true;
    pages[pictureTab] = &picturePage;
    pages[raceTab] = &racePage;
    currentPage = &picturePage;
    markTab(pictureTab);
}

void GMapEditorWidget::markTab(int tab) {
    tabBar.select(tab);
    for (int i = 0; i < tabCount; ++i) {
        if (pages[static_cast<std::size_t>(i)] == nullptr) {
            tabBar.marks[static_cast<std::size_t>(i)] = GThumbnailBarWidget::Faded;
        }
    }
}

void GMapEditorWidget::setProject(GMapProject* track) {
    // A camera still flying between pages belongs to the previous track.
    racePage.settleTabTransition();
    pendingTab = -1;
    project = track;
    picturePage.setProject(track);
    racePage.lookUpVehicles(track);
    if (currentPage == &racePage) {
        racePage.startRace();
    }
}

void GMapEditorWidget::startNewProject(GMapProject* track) {
    setProject(track);
    tabBar.clearMarks();
    markTab(pictureTab);
    currentPage = &picturePage;
    const ViewportRect& screen = application->screenRect;
    layout(screen.left, screen.top, screen.right, screen.bottom);
}

void GMapEditorWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    pageRect = {l + margin, t + margin, r - margin, b - kTabBandHeight};
    int itemsWidth = 0;
    for (const GThumbnail* item : tabBar.items) {
        itemsWidth += (item != nullptr ? item->width() : 0) + tabBar.spacing;
    }
    tabBar.layout(r - margin - itemsWidth - kTabBarPadding, b - kTabBandHeight, r - margin,
                  b - margin);
    layoutPage(*currentPage);
}

void GMapEditorWidget::layoutPage(GWidget& page) {
    page.layout(pageRect.left, pageRect.top, pageRect.right, pageRect.bottom - kPageBottomInset);
}

void GMapEditorWidget::draw(float elapsed) {
    GWidget* shown = currentPage;
    shown->draw(elapsed);
    // Leaving the race ends inside the race page's draw: the page it hands over to draws this
    // frame too, so that no frame goes without it.
    if (currentPage != shown) {
        currentPage->draw(0.0f);
    }
    if (pendingTab >= 0 && !racePage.tabTransitionActive) {
        const int tab = pendingTab;
        pendingTab = -1;
        chooseTab(tab);
    }
    drawPanel(uiSkin().mainPanel, pageRect.left, pageRect.top, pageRect.right, pageRect.bottom);
    tabBar.draw(elapsed);
    if (tabArrowIcon != nullptr && tabBar.selected >= 0) {
        const ViewportRect r = tabBar.itemRect(tabBar.selected);
        drawIcon(tabArrowIcon, (r.left + r.right) / 2 - tabArrowIcon->width() / 2,
                 tabBar.top - kTabArrowRise, kOpaqueWhite);
    }
}

bool GMapEditorWidget::pointerDown(int pointer, int x, int y) {
    if (tabBar.containsPoint(x, y)) {
        tabPressed = true;
        tabPointer = pointer;
        selectTab(x, y);
        return true;
    }
    currentPage->pointerDown(pointer, x, y);
    return true;
}

bool GMapEditorWidget::pointerMove(int pointer, int x, int y) {
    currentPage->pointerMove(pointer, x, y);
    return true;
}

bool GMapEditorWidget::pointerUp(int pointer, int x, int y) {
    if (tabPressed && pointer == tabPointer) {
        tabPressed = false;
    }
    currentPage->pointerUp(pointer, x, y);
    return true;
}

void GMapEditorWidget::selectTab(int x, int y) {
    const int n = static_cast<int>(tabBar.items.size());
    for (int tab = 0; tab < n; ++tab) {
        if (rectContains(tabBar.itemRect(tab), static_cast<float>(x), static_cast<float>(y))) {
            chooseTab(tab);
            return;
        }
    }
}

void GMapEditorWidget::chooseTab(int tab) {
    if (tab < 0 || tab >= tabCount || project == nullptr) {
        return;
    }
    GWidget* target = pages[static_cast<std::size_t>(tab)];
    if (target == nullptr) {
        return;
    }
    // The camera is flying into or out of the race: the tab is chosen when it lands.
    if (racePage.tabTransitionActive) {
        pendingTab = tab;
        return;
    }
    if (target == &racePage) {
        if (currentPage == &racePage) {
            racePage.startRace();
        } else {
            const ViewportRect from = trackViewRect();
            racePage.lookUpVehicles(project);
            currentPage = &racePage;
            layout(left, top, right, bottom);
            racePage.enterRace(from);
        }
    } else if (currentPage == &racePage) {
        // The race stays on show until the camera is back in the page's view.
        layoutPage(*target);
        racePage.leaveRace(tab, viewRectOf(*target));
    } else if (target != currentPage) {
        currentPage = target;
    } else {
        return;
    }
    markTab(tab);
    layout(left, top, right, bottom);
}

void GMapEditorWidget::finishLeavingRace(int tab) {
    GWidget* target = tab >= 0 && tab < tabCount ? pages[static_cast<std::size_t>(tab)] : nullptr;
    currentPage = target != nullptr ? target : &picturePage;
    if (project != nullptr) {
        project->viewMode = TrackCamera::kFly;
    }
    layout(left, top, right, bottom);
}

ViewportRect GMapEditorWidget::viewRectOf(const GWidget& page) const {
    if (&page == &picturePage) {
        return picturePage.trackViewRect();
    }
    if (&page == &racePage) {
        return racePage.viewA;
    }
    return pageRect;
}

ViewportRect GMapEditorWidget::trackViewRect() const {
    return viewRectOf(*currentPage);
}

int GMapEditorWidget::trackViewMode() const {
    return currentPage == &racePage ? TrackCamera::kRace : TrackCamera::kFly;
}
