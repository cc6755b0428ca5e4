#pragma once
// The vehicle editor: the screen the application shows when a vehicle is opened or made. It
// holds the vehicle's three pages and shows one at a time above a bar of tab icons at the bottom
// right: the picture page, the outline editor and the 3D page. Changing tabs does not cut from
// page to page: the model flies for 0.6 seconds from where the old page draws it to where the
// new page will, changing camera on the way. As the vehicles' ProjectEditor it also tells the
// home screen where a vehicle flies to and from, and with which camera.
//
// Tabs, left to right: picture, outline, 3D, and the competition page, which is still to come:
// its tab shows faded and does nothing.
//
// Page flights (from -> to: the page that shows the flight, from where to where):
//   - outline -> 3D, 3D -> outline, picture -> outline, outline -> picture: the outline editor,
//     between its perspective view (its side view while the model has no triangle), the 3D
//     page's view, the four views and the picture;
//   - picture -> 3D, 3D -> picture: the picture page, between its picture and the whole page.
//
// Rules:
//   - While the model flies between pages nothing else takes a press: not the pages, not the
//     tabs. Choosing the tab on show changes nothing.
//   - A vehicle made from a bug template opens on the picture page, with the template panel.
//   - Going home ends a page flight where it was going, then the model flies into its tile.
//
// Built once with the application and kept; the pages keep their tools and sliders from vehicle
// to vehicle, and setProject hands each of them the vehicle.

#include "projects/ProjectEditor.h"
#include "ui/GTabbedScreenWidget.h"
#include "ui/QuadBatch.h"
#include "vehicle/G3DModelImageWidget.h"
#include "vehicle/G3DModelOrthographicWidget.h"
#include "vehicle/G3DModelVisualiseWidget.h"
#include "vehicle/ModelView.h"

#include <array>

class G3DModelProject;
class ScreenHost;

class G3DModelEditorWidget : public GTabbedScreenWidget, public ProjectEditor {
public:
    // The tabs, in the bar's order.
    enum Tab { pictureTab, outlineTab, modelTab, competitionTab, tabCount };
    static constexpr float kFlightSeconds = 0.6f;

    explicit G3DModelEditorWidget(ScreenHost& host);

    // Hands the vehicle to every page: the outline editor's views centre on its saved pan and
    // zoom, and its last placed point goes back to the origin. The page on show stays.
    void setProject(G3DModelProject* model);
    // Switches to a tab, flying the model to the new page; a tab still to come, the tab on show
    // and a press while the model flies change nothing.
    void chooseTab(int tab);
    // The tab of the page on show (or of the page a flight is going to).
    int shownTab() const;
    bool flying() const { return flight.active; }
    // Where the page on show draws the model, and with which camera.
    ViewportRect modelRect() const;
    ModelCameraMode modelCameraMode() const;

    // ProjectEditor
    bool edits(ProjectKind kind) const override { return kind == ProjectKind::Vehicle; }
    GWidget& screen() override { return *this; }
    void prepareFlight(GProject& project, TransitionKind kind) override;
    void startFlight(GProject& project, const ViewportRect& tile, TransitionKind kind) override;
    void endFlight(GProject& project, TransitionKind kind) override;
    void open(GProject& project) override;
    void leave() override;

    ScreenHost* host;
    G3DModelProject* project = nullptr; // the vehicle being edited
    G3DModelImageWidget picturePage;
    G3DModelOrthographicWidget outlinePage;
    G3DModelVisualiseWidget modelPage;
    std::array<GWidget*, tabCount> pages{}; // per tab; none for the page still to come

    // A flight between two pages: the page that shows it, and what follows it.
    struct PageFlight {
        bool active = false;
        GWidget* shownBy = nullptr; // the page laid out and drawn under the flight
        int targetTab = pictureTab; // shown when the model lands
        ModelCameraMode landing = ModelCameraMode::fixed; // the camera it lands with
    } flight;

protected:
    void tabPressed(int x, int y) override;
    bool takesTabPresses() const override { return showsTabBar() && !flight.active; }
    void drawPage(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;

private:
    // The bar marks `tab` as chosen and the tab still to come as faded.
    void markTab(int tab);
    // Starts a flight shown by `page` from `from` to `to`.
    void startPageFlight(GWidget& page, int targetTab, const ViewportRect& from,
                         const ViewportRect& to, ModelCameraMode fromMode, ModelCameraMode toMode,
                         ModelCameraMode landing);
    // The model has landed: its page is shown with its camera.
    void finishPageFlight();
    // Where each page draws the model once laid out, and its camera there.
    ViewportRect modelRectOf(const GWidget& page) const;
    ModelCameraMode cameraModeOf(const GWidget& page) const;
    void setOpening(GWidget* page, bool opening, bool hidesTools);
};
