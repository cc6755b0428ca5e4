#pragma once
// What the building page does to a track's buildings, apart from the screen: the selection, the
// toolbar's drags from their start values, cloning, deleting and setting a new building down.
// Kept free of drawing so that every rule below holds the same for a press of the page and for
// a test.
//
// Rules:
//   - A building's place while it is edited is x + tileX, z + tileZ: the copy of a repeating
//     landscape it is being dragged on. A drag works from the values saved when it began
//     (startDrag), so a pointer that comes back to its press point puts everything back.
//   - Every value stays within the track's limits during every drag: heights within
//     buildingMinHeight ... buildingMaxHeight, scale at least buildingMinScale, and on a
//     landscape that does not repeat x and z within 0 ... 1. On a repeating one x and z are
//     split again into a tile index and a fraction.
//   - Cloning leaves unselected copies at the old place, each just before the building it was
//     made from; the selected buildings are the ones that move on.
//   - The size of the next new building is the size of the last building picked alone (its
//     model's modelSize x its scale), never changed by scaling several at once.

#include "gfx/Vec3.h"
#include "track/Building.h"

#include <memory>
#include <vector>

class G3DModelProject;
class GMapProject;

// The selection toolbar's tools, in this order; each has the cursor of the same name.
enum class BuildingTool {
    moveTool,
    heightTool, // height up and down, bearing left and right
    bearingTool,
    pitchTool,
    twistTool,
    scaleTool,
    cloneTool,
    deleteTool,
};

// Where a drag's pointer is, measured from where it went down.
struct DragMotion {
    float dx = 0.0f; // logical units, right
    float dy = 0.0f; // logical units, down
    Vec3 shift;      // moveTool and cloneTool: how far the ground under the pointer moved
};

// What a new building gets: its size on the landscape and its bearing.
struct PlacementDefaults {
    static constexpr float kStartSize = 0.02f;
    float size = kStartSize; // modelSize x scale: a person beside the building, on the landscape
    float bearing = 0.0f;    // degrees
};

namespace BuildingEdits {

inline constexpr float kHeightPerUnit = 0.003f; // heightTool, per logical unit down
inline constexpr float kScalePerUnit = 0.005f;  // scaleTool, per logical unit right

void deselectAll(GMapProject& track);
void clearHovered(GMapProject& track);
int selectedCount(const GMapProject& track);
// The average of (x + tileX, y, z + tileZ) over the selected buildings; (0.5, 0.1, 0.5) when
// none is selected.
Vec3 selectionCentre(const GMapProject& track);
// Makes building `index` the only one selected, on the copy at (tileX, tileZ), and takes its
// size and bearing for the next new building.
void selectAlone(GMapProject& track, int index, int tileX, int tileZ, PlacementDefaults& next);

// A toolbar press: cloneTool first copies the selection, deleteTool removes it; the others,
// and cloneTool, save every selected building's values for the drag. A building is not copied
// when the track holds as many buildings as it may, or when its copy would take the track past
// its drawing budget; false then.
bool startDrag(GMapProject& track, BuildingTool tool);
// The selected buildings follow the drag's pointer from their start values.
void applyDrag(GMapProject& track, BuildingTool tool, const DragMotion& motion);
// The release of a toolbar drag: a pitch or twist press that did not move sets the value back
// to 0; a scale of one building alone makes its size the next new building's.
void endDrag(GMapProject& track, BuildingTool tool, bool moved, PlacementDefaults& next);

// Sets down a new building of `model` with its anchor (the point of the model that stands on
// the ground, in model space) at `ground`, with the size and bearing of `next`; it becomes the
// only one selected. Returns its index. It goes just after the first run of buildings of the
// same model when another building follows that run, and first otherwise.
int place(GMapProject& track, G3DModelProject& model, int modelIndex, Vec3 anchor, Vec3 ground,
          const PlacementDefaults& next);
// The point of a model that stands on the ground: centre in x and z, bottom in y.
Vec3 groundAnchor(const G3DModelProject& model);

} // namespace BuildingEdits
