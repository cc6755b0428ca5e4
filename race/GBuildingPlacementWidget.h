#pragma once
// The track editor's building page: the child dresses the track with "buildings", any vehicle
// model built so far set down as scenery. The 3D view of the track fills the left; the panel on
// the right holds the select and network buttons and the chooser of built models.
//
// Modes:
//   - placeMode (at start): a ghost of the chosen model follows the mouse over the landscape; a
//     press sets it down there, and dragging before the release turns it (left and right) and
//     lifts or lowers it (up and down).
//   - selectMode: a press picks a building on any copy of a repeating landscape; a toolbar
//     under it then moves, raises and turns, pitches, twists, scales, clones or deletes the
//     selection, each by dragging from the tool.
//   - networkMode: presses on the view do nothing.
//
// Rules:
//   - Every finished gesture saves the track (saveAfterGesture); a failed save is told once
//     and the old file stays whole.
//   - Values stay within the track's limits during every drag (BuildingEdits).
//   - A new building gets the size and bearing of the last building picked alone (0.02 units
//     and 0 at first), whatever its model's own size.
//   - Without a built vehicle the chooser shows a hint, nothing is chosen and nothing is
//     placed. A building whose model is gone is neither drawn nor picked, and stays in the file.
//   - A placement that would pass the drawing budget (BuildingBudget) is refused, told once a
//     run.
//
// Built once with the editor; the mode, the chosen model and the size of the next building
// stay for the whole run, the selection lives in the track's buildings.

#include "gfx/Vec3.h"
#include "race/BuildingChooser.h"
#include "race/BuildingEdits.h"
#include "track/GTrackPageWidget.h"
#include "track/TrackCamera.h"
#include "track/TrackZoomSlider.h"
#include "ui/GIconButtonWidget.h"
#include "ui/PointerCapture.h"

#include <array>
#include <optional>

class G3DModelProject;
class GIcon;
class ScreenHost;

enum class PlacementMode { selectMode, placeMode, networkMode };

class GBuildingPlacementWidget : public GTrackPageWidget {
public:
    static constexpr int panelWidth = 250;

    // One tool of the selection toolbar.
    struct ToolItem {
        BuildingTool tool = BuildingTool::moveTool;
        int left = 0; // logical units, the right edge exclusive
        int right = 0;
        int nudgeX = 0; // the icon's offset from the item's middle
        int nudgeY = 0;
    };

    explicit GBuildingPlacementWidget(ScreenHost& host);

    // The track, with the first built vehicle of the list chosen and the toolbar hidden.
    void setProject(GMapProject* track) override;
    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;
    bool pointerUp(int pointer, int x, int y) override;
    ViewportRect trackViewRect() const override { return viewRect; }

    // Chooses chooser entry `entry` (clamped to the entries) as the model to place.
    void chooseEntry(int entry);
    // The model placed on a press, or none.
    G3DModelProject* chosen() const;

    ScreenHost* host;
    TrackZoomSlider zoomSlider;
    GIconButtonWidget selectButton;
    GIconButtonWidget networkButton;
    BuildingChooser chooser;
    ViewportRect viewRect;
    ViewportRect panelRect;
    ViewportRect chooserRect;
    PlacementMode mode = PlacementMode::placeMode;
    G3DModelProject* chosenModel = nullptr; // the model to place; compared, never read, until
                                            // the chooser lists it
    int chosenEntry = 0;                    // its chooser entry
    Vec3 anchor;                            // its point that stands on the ground
    PlacementDefaults next;                 // placeSize and placeBearing
    bool preview = false;                   // the ghost shows at previewPoint
    Vec3 previewPoint;                      // x and z counted with the camera's tile indices
    PointerCapture placing;                 // a placing drag
    float placeStartX = 0.0f;
    float placeStartY = 0.0f;
    float placeStartHeight = 0.0f;
    float placeStartBearing = 0.0f;
    bool toolbarVisible = false;
    ViewportRect toolbarRect;
    std::array<ToolItem, 7> toolItems{};
    PointerCapture toolDrag; // a toolbar drag ...
    BuildingTool activeTool = BuildingTool::moveTool;
    float pressX = 0.0f; // ... pressed here
    float pressY = 0.0f;
    bool dragMoved = false;    // the pointer left the press point during a pitch or twist
    bool justSelected = false; // this press picked a building
    bool keysUsed = false;     // an arrow key moved the camera since the last placement
    Vec3 selectionCentre;      // world position, tile indices counted
    float selectionScreenX = 0.0f;
    float selectionScreenY = 0.0f;
    bool overBudgetTold = false; // the child knows the track can take no more buildings

private:
    void layoutToolbar();
    void placeToolbar(float px, float py);
    // The ray under a logical point of the view, in the coordinates of the camera's copy.
    std::optional<ScreenRay> rayUnder(float x, float y) const;
    // The landscape under a point, x and z counted with the camera's tile indices.
    std::optional<Vec3> groundUnder(float x, float y) const;
    // Where a world point shows in the view; false when it does not.
    bool showsAt(Vec3 world, float& x, float& y) const;
    void pressView(int pointer, float x, float y);
    void pressToolbar(int pointer, float x, float y);
    void followToolDrag();
    void hover();
    void showPreview();
    void followPlacing();
    void drawToolbar() const;
    void placeBuilding();
    // Says once a run that the track can take no more buildings.
    void tellTrackFull();
    void chooseCursor() const;
    int toolAt(float x) const;
    const GIcon* toolIcon(BuildingTool tool) const;

    std::array<const GIcon*, 8> toolIcons{}; // per tool, in the tools' order
};
