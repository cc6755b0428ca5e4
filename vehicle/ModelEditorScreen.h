#pragma once
// What the vehicle editor and the sculpt editor share: a screen of four tabbed pages over one
// model project, where changing tabs may fly the model for 0.6 seconds from where the old page
// draws it to where the new page will, and which flies the model between the home screen's tile
// and the page on show (the ProjectEditor side).
//
// An editor built on it names its tabs' icons, fills `pages` (one for every tab), and says per pair
// of pages whether and how the model flies (flightBetween), where each page draws the model and
// with which camera, and how a page is told that the model flies over it.
//
// Rules:
//   - While the model flies between pages nothing else takes a press: not the pages, not the
//     tabs. Choosing the tab on show changes nothing.
//   - A pair of pages without a flight switches at once.
//   - A new project starts on the first tab.
//   - Going home ends a page flight where it was going, then the model flies into its tile.

#include "projects/ProjectEditor.h"
#include "ui/GTabbedScreenWidget.h"
#include "ui/QuadBatch.h"
#include "vehicle/ModelView.h"

#include <array>
#include <optional>

class G3DModelProject;
class ScreenHost;

class ModelEditorScreen : public GTabbedScreenWidget, public ProjectEditor {
public:
    static constexpr int kTabCount = 4;
    static constexpr float kFlightSeconds = 0.6f;

    struct TabIcon {
        const char* atlas;
        const char* name;
    };

    ModelEditorScreen(ScreenHost& host, const std::array<TabIcon, kTabCount>& icons);

    // Switches to a tab, flying the model to the new page where the editor has a flight for the
    // pair; the tab on show and a press while the model flies change nothing.
    void chooseTab(int tab);
    // The tab of the page on show (or of the page a flight is going to).
    int shownTab() const;
    bool flying() const { return flight.active; }
    // Where the page on show draws the model, and with which camera.
    ViewportRect modelRect() const;
    ModelCameraMode modelCameraMode() const;

    // ProjectEditor
    GWidget& screen() override { return *this; }
    void prepareFlight(GProject& project, TransitionKind kind) override;
    void startFlight(GProject& project, const ViewportRect& tile, TransitionKind kind) override;
    void endFlight(GProject& project, TransitionKind kind) override;
    void open(GProject& project) override;
    void leave() override;

    ScreenHost* host;
    std::array<GWidget*, kTabCount> pages{}; // per tab

    // A flight between two pages: the page that shows it, and what follows it.
    struct PageFlight {
        bool active = false;
        GWidget* shownBy = nullptr; // the page laid out and drawn under the flight
        int targetTab = 0;          // shown when the model lands
        ModelCameraMode landing = ModelCameraMode::fixed; // the camera it lands with
    } flight;

protected:
    // How the model flies from one page to another: the page that shows the flight, its two
    // rectangles and cameras, and the camera it lands with.
    struct FlightPlan {
        GWidget* shownBy;
        ViewportRect from;
        ViewportRect to;
        ModelCameraMode fromMode;
        ModelCameraMode toMode;
        ModelCameraMode landing;
    };

    // The model being edited, if any.
    virtual G3DModelProject* editedModel() const = 0;
    // Hands the project to the editor and its pages (a project of the editor's kind).
    virtual void takeProject(GProject& project) = 0;
    // The flight from `current` to `target`, both laid out; none to switch at once.
    virtual std::optional<FlightPlan> flightBetween(const GWidget& current,
                                                    const GWidget& target) = 0;
    // Tells `page` whether the model flies over it on its way to `targetTab`.
    virtual void setOpening(GWidget& page, bool opening, int targetTab) = 0;
    // Where a laid-out page draws the model, and its camera there.
    virtual ViewportRect modelRectOf(const GWidget& page) const = 0;
    virtual ModelCameraMode cameraModeOf(const GWidget& page) const = 0;

    // The bar marks `tab` as chosen.
    void markTab(int tab);
    // A flight between pages belongs to the project it started with: it ends where it was going.
    void endPageFlight();

    void tabPressed(int x, int y) override;
    bool takesTabPresses() const override { return showsTabBar() && !flight.active; }
    void drawPage(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;

private:
    // The model has landed: its page is shown with its camera.
    void finishPageFlight();
};
