#pragma once
// The vehicle editor: the screen the application shows when a vehicle is opened or made. It
// holds the vehicle's three pages and shows one at a time above a bar of tab icons at the bottom
// right: the picture page, the outline editor, the 3D page and the competition page. Changing tabs
// does not cut from page to page: the model flies for 0.6 seconds from where the old page draws it
// to where the new page will, changing camera on the way. As the vehicles' ProjectEditor it also
// tells the home screen where a vehicle flies to and from, and with which camera.
//
// Tabs, left to right: picture, outline, 3D, and the competition page (where the vehicle turns
// on its turntable and is saved as one picture to enter it). The competition page is entered and
// left at once, without a flight.
//
// Page flights (from -> to: the page that shows the flight, from where to where):
//   - outline -> 3D, 3D -> outline, picture -> outline, outline -> picture: the outline editor,
//     between its perspective view (its side view while the model has no triangle), the 3D
//     page's view, the four views and the picture;
//   - picture -> 3D, 3D -> picture: the picture page, between its picture and the whole page.
//
// Rules (beyond those of ModelEditorScreen):
//   - A vehicle made from a bug template opens on the picture page, with the template panel.
//
// Built once with the application and kept; the pages keep their tools and sliders from vehicle
// to vehicle, and setProject hands each of them the vehicle.

#include "vehicle/G3DModelImageWidget.h"
#include "vehicle/G3DModelOrthographicWidget.h"
#include "vehicle/G3DModelSubmitWidget.h"
#include "vehicle/G3DModelVisualiseWidget.h"
#include "vehicle/ModelEditorScreen.h"

class G3DModelProject;
class ScreenHost;

class G3DModelEditorWidget : public ModelEditorScreen {
public:
    // The tabs, in the bar's order.
    enum Tab { pictureTab, outlineTab, modelTab, competitionTab, tabCount };

    explicit G3DModelEditorWidget(ScreenHost& host);

    // Hands the vehicle to every page: the outline editor's views centre on its saved pan and
    // zoom, and its last placed point goes back to the origin. The page on show stays.
    void setProject(G3DModelProject* model);

    bool edits(ProjectKind kind) const override { return kind == ProjectKind::Vehicle; }

    G3DModelProject* project = nullptr; // the vehicle being edited
    G3DModelImageWidget picturePage;
    G3DModelOrthographicWidget outlinePage;
    G3DModelVisualiseWidget modelPage;
    G3DModelSubmitWidget competitionPage;

protected:
    G3DModelProject* editedModel() const override { return project; }
    void takeProject(GProject& project) override;
    std::optional<FlightPlan> flightBetween(const GWidget& current, const GWidget& target) override;
    void setOpening(GWidget& page, bool opening, int targetTab) override;
    ViewportRect modelRectOf(const GWidget& page) const override;
    ModelCameraMode cameraModeOf(const GWidget& page) const override;
};
