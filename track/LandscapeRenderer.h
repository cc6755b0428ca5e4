#pragma once
// Draws a race track into a screen rectangle for every screen that shows one: home-screen
// previews, the editor pages, the race (once per player) and the view transitions. The
// landscape is the active height grid textured with the track picture; flags add the overlays a
// screen needs. A repeating landscape is drawn nine times, on the tile the camera stands on and
// its eight neighbours, with fog hiding the edge; a single one once. Every GMapProject holds one
// as `landscape`, together with the brush cursor the editors move over it.
//
// Rules:
//   - drawLandscape is a whole view: it clears its rectangle and leaves GL as it found it
//     (RenderStateGuard). It uses the track's camera (TrackCamera) for the current view mode.
//   - The road mask's wash and hatching are drawn by the ground's own pass (RoadMaskOverlay).
//     Route rings are added for each tile copy the view shows them on; models that fit the
//     batch are filled once and drawn at every copy.
//   - Blocks whose cells are only a few pixels wide, or whose coarser surface strays from the
//     grid's by under half a pixel, are drawn with coarser cells (VisibleCopies); outside the
//     home-screen previews the copy the camera stands on keeps every cell.
//   - Building copies small on screen send their model's coarse mesh, and those under a pixel
//     nothing (BuildingDetail); picking still meets the full model.
//   - Buildings send at most the drawing budget's triangles (BuildingBudget): a track over it
//     shows its nearest building copies that fit, and says so once a run (kept through reset).
//   - Nothing is allocated while drawing once the first view has sized its buffers.

#include "track/CoarseBlockErrors.h"
#include "track/RoadMaskOverlay.h"
#include "track/TrackCamera.h"

#include <memory>

class G3DModelProject;
class VisibleCopies;
enum class MeshDetail;
struct LandscapeDetail;
class GIcon;
class GMapProject;
struct VehicleState;

// The overlays of one landscape view.
struct LandscapeFlags {
    bool showRoute = false;          // labels of the active route entries
    bool showCursor = false;         // the brush or placement cursor, while cursorVisible
    bool cursorRings = false;        // the cursor as brush rings rather than one faint ring
    bool showOffRoad = false;        // hatching over the area off the road
    bool showMask = false;           // the road mask's colour wash
    bool nextCheckpointOnly = false; // only the label of the viewer's next checkpoint
    bool showRouteRings = false;     // with showRoute: a ring around each active entry
    bool highlightBuildings = false; // selected and hovered buildings tinted
};

// A model about to be set down, drawn see-through where it would stand: the building page's
// preview. Written by the editor like the brush cursor.
struct BuildingGhost {
    G3DModelProject* model = nullptr; // none: no ghost
    ModelPose pose;                   // in the coordinates of the copy the camera stands on
};

class LandscapeRenderer {
public:
    static constexpr float kRingWidth = 0.003f; // route and cursor rings

    explicit LandscapeRenderer(GMapProject* owner) : track(owner) {}

    // The brush cursor and label sizes back to their defaults.
    void reset();

    // Draws the track into (left, top, right, bottom), logical units. `player` 1 looks through
    // vehicle B's camera in a race, anything else through A's.
    void drawLandscape(int left, int top, int right, int bottom, const LandscapeFlags& flags,
                       int player);
    // The label of route entry `index` at (x, z): a numbered badge, or a "START" or "FINISH"
    // box, fading out with distance from the eye as the fog does. Adds 2D quads to the batch
    // under the camera's last view and projection.
    void drawRouteLabel(float x, float z, int index);

    // The brush or placement cursor, written by the editors.
    float cursorX = 0.0f; // landscape units
    float cursorZ = 0.0f;
    float cursorRadius = 0.1f; // landscape units
    bool cursorVisible = false;
    bool cursorSoft = true;   // as brush rings: five falloff rings rather than one
    int cursorRoutePoint = 0; // route entry whose label follows the cursor
    BuildingGhost ghost;
    // Half widths of the last "START" and "FINISH" boxes drawn, logical units, for hit-testing.
    int startLabelHalfWidth = 40;
    int finishLabelHalfWidth = 40;
    // Triangles the buildings of the last view sent, at most the drawing budget.
    std::int64_t buildingTrianglesSent = 0;

private:
    // Draws the active heights at every tile copy the view can show, with the bound texture and
    // these texture coordinates (one per grid vertex).
    void drawGridTiles(const float* texCoords, const VehicleState& viewer,
                       const VisibleCopies& visible);
    // Draws a ring around each active route entry on every tile copy where the view shows it.
    void drawRouteRings(const VehicleState& viewer, const VisibleCopies& visible);
    // Adds the cursor's ground rings to the batch.
    void addCursorRings(bool rings);
    void drawVehicles(const VehicleState& viewer, int player, const VisibleCopies& visible);
    // Draws the buildings' copies the view shows, each as finely as its size on screen needs
    // (BuildingDetail, with the view's `focalPixels`); a track whose buildings cost more than
    // the drawing budget (BuildingBudget) gets only its nearest copies that fit. True when such
    // a track's view had to leave copies out.
    bool drawBuildings(const VehicleState& viewer, bool highlight, const VisibleCopies& visible,
                       float focalPixels);
    void drawGhost(const VehicleState& viewer);
    // Fills the batch with a model as the track shows it: its full picture, fog as set.
    void fillModel(G3DModelProject& model, MeshDetail detail);
    void drawLabels(const VehicleState& viewer, const LandscapeFlags& flags, int left, int top,
                    int right, int bottom);
    int tileRange() const; // 1 for the nine copies of a repeating landscape, else 0
    // How finely a view `viewHeight` logical units high needs the landscape, from the camera's
    // projection.
    LandscapeDetail viewDetail(int viewHeight) const;

    GMapProject* track;                               // owns this renderer
    CoarseBlockErrors coarseErrors;                   // of the landscape drawn last
    const GIcon* checkPointIcon = nullptr;            // looked up on the first label
    std::unique_ptr<RoadMaskOverlay> roadMaskOverlay; // made for the first view that shows it
    bool overBudgetTold = false;                      // the child knows not every building is drawn
};
