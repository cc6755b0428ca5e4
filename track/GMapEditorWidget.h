#pragma once
// The race-track editor: the screen the application shows when a track is opened. It owns the
// track pages and shows one at a time in its main area, with a bar of tab icons at the bottom
// right to switch between them; it hands the track to every page, passes pointer events to the
// page on show, and animates the switch into and out of the race.
//
// Tabs, left to right: the picture page, heights, buildings, road, the race. The height,
// building and road pages are still to come: their tabs show faded and do nothing.
//
// Built once with the application; the pages keep their own state for the whole run and only
// the track changes.
//
// Rules:
//   - Choosing the tab on show changes nothing, except the race tab, which starts the race
//     again from the start.
//   - The race page stays on show while its camera flies out, and takes the pointer events
//     meanwhile; a tab pressed while the camera flies in or out is chosen when it lands.

#include "race/GMapPlayWidget.h"
#include "track/GMapImageWidget.h"
#include "ui/GThumbnailBarWidget.h"
#include "ui/GWidget.h"
#include "ui/QuadBatch.h"

#include <array>

class GApplication;
class GIcon;
class GMapProject;

class GMapEditorWidget : public GWidget {
public:
    // The tabs, in the bar's order.
    enum Tab { pictureTab, heightTab, buildingTab, roadTab, raceTab, tabCount };
    static constexpr int kMargin = 6;
    static constexpr int kTabBandHeight = 60; // below the page: the tab bar and the home button
    static constexpr int kPageBottomInset = 2;
    static constexpr int kTabBarPadding = 12; // the bar is this much wider than its items

    explicit GMapEditorWidget(GApplication& application);

    // Hands the track to every page; the page on show stays. On the race page a new race
    // begins.
    void setProject(GMapProject* track);
    // A new track: the first tab chosen and the picture page on show, laid out over the
    // application's screen area.
    void startNewProject(GMapProject* track);
    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;
    bool pointerMove(int pointer, int x, int y) override;
    bool pointerUp(int pointer, int x, int y) override;

    // Switches to the tab under (x, y); outside every tab nothing happens.
    void selectTab(int x, int y);
    // The same for a tab by its index.
    void chooseTab(int tab);
    // The race has flown out: `tab` is shown.
    void finishLeavingRace(int tab);
    // Where the page on show draws the track, and with which camera (the race camera on the
    // race page, the editor's fly camera elsewhere).
    ViewportRect trackViewRect() const;
    int trackViewMode() const;

    GApplication* application;
    GMapProject* project = nullptr; // the track being edited
    GThumbnailBarWidget tabBar;
    GMapImageWidget picturePage;
    GMapPlayWidget racePage;
    std::array<GWidget*, tabCount> pages{}; // per tab; none for a page still to come
    GWidget* currentPage = nullptr;         // the page on show
    int margin = kMargin;
    ViewportRect pageRect;               // the framed page area
    int pendingTab = -1;                 // pressed during a flight, chosen when it ends
    bool tabPressed = false;             // a pointer went down on the tab bar ...
    int tabPointer = 0;                  // ... this one
    const GIcon* tabArrowIcon = nullptr; // "tabArrow", above the chosen tab

private:
    // The bar marks `tab` as chosen and the tabs without a page as faded.
    void markTab(int tab);
    void layoutPage(GWidget& page);
    // Where `page` shows the track once laid out.
    ViewportRect viewRectOf(const GWidget& page) const;
};
