#pragma once
// The sculpt editor: the screen a sculpture is made on. Its tabs, left to right: the picture page
// (where the scan of the coloured-in bug is loaded; shown first), the silhouette page (the bug
// cut out of its paper), the model page (the relief pushed and pulled with brushes), and the
// competition page (the sculpture turning, saved as one picture to enter it).
//
// Page flights (from -> to: the page that shows the flight, from where to where):
//   - picture -> silhouette: the picture page, from its picture to the whole page, landing
//     without a camera of its own (the silhouette page has its own);
//   - model -> picture: the picture page, from the whole page to its picture, as the vehicle's
//     3D page goes back to its picture;
//   - model -> silhouette: the silhouette page, from the model page's view to its own.
//   Every other change of tab shows the new page at once.
//
// The relief mesh is the application's, one for every sculpture; the editor asks for it when it
// is first handed a sculpture, so that a run without sculpting never makes its large buffers.
// Opening a sculpture whose relief could not be read tells the child once, in a message box.
//
// Built once with the application and kept; setProject hands each page the sculpture.

#include "sculpt/GSculpt3DPrintWidget.h"
#include "sculpt/GSculptImageWidget.h"
#include "sculpt/GSculptModelWidget.h"
#include "sculpt/GSculptSilhouetteWidget.h"
#include "vehicle/ModelEditorScreen.h"

#include <functional>

class GSculptProject;
class ReliefMesh;
class ScreenHost;

class GSculptEditorWidget : public ModelEditorScreen {
public:
    // The tabs, in the bar's order.
    enum Tab { pictureTab, silhouetteTab, modelTab, printTab, tabCount };

    // `reliefMesh` gives the application's relief mesh, making it on the first call.
    GSculptEditorWidget(ScreenHost& host, std::function<ReliefMesh&()> reliefMesh);

    // Hands the sculpture (and the relief mesh) to every page. The page on show stays.
    void setProject(GSculptProject* sculpture);

    bool edits(ProjectKind kind) const override { return kind == ProjectKind::Sculpt; }
    // As every editor opens, then the relief is made again from the loaded picture; a relief
    // that could not be read is told of once.
    void open(GProject& project) override;

    GSculptProject* project = nullptr; // the sculpture being edited
    ReliefMesh* mesh = nullptr;        // the application's, once a sculpture has been handed over
    GSculptImageWidget picturePage;
    GSculptSilhouetteWidget silhouettePage;
    GSculptModelWidget modelPage;
    GSculpt3DPrintWidget printPage;

protected:
    G3DModelProject* editedModel() const override;
    void takeProject(GProject& project) override;
    std::optional<FlightPlan> flightBetween(const GWidget& current, const GWidget& target) override;
    void setOpening(GWidget& page, bool opening, int targetTab) override;
    ViewportRect modelRectOf(const GWidget& page) const override;
    ModelCameraMode cameraModeOf(const GWidget& page) const override;

private:
    std::function<ReliefMesh&()> reliefMesh;
};
