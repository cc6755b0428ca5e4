#pragma once
// The building page's chooser: a grid of every vehicle with a built model (at least one point),
// in the order of the project list, each drawn live as the home screen's tiles are, with the
// chosen one framed in orange. Without such a vehicle it shows a picture and "Build a vehicle
// first" instead of an empty panel.
//
// Rules:
//   - The list is rebuilt every frame (the child may build or throw away a vehicle at any
//     time); an entry index stands for a place in the grid, not for a project.
//   - The grid's size and its entries' rectangles follow the home screen's tile rule.

#include "projects/ProjectTileGrid.h"
#include "ui/QuadBatch.h"

class G3DModelProject;
class GIcon;
struct ProjectLists;

class BuildingChooser {
public:
    BuildingChooser();

    // The built models of the list, laid out in the chooser's rectangle.
    void rebuild(const ProjectLists& lists);
    void layout(const ViewportRect& rect) { grid.gridRect = rect; }
    int count() const { return grid.count(); }
    // The last entry whose rectangle holds the point, 0 when none does; -1 when the chooser is
    // empty.
    int entryAt(float x, float y) const;
    G3DModelProject& model(int entry) const;
    // Index of the entry's project in the project list.
    int projectIndex(int entry) const {
        return grid.tileProjectIndex[static_cast<std::size_t>(entry)];
    }
    // The entry of the project at `projectIndex`, or -1.
    int entryOf(int projectIndex) const;
    // Every model turning in its entry, `chosen` framed in orange (none with -1); the hint when
    // there is nothing to choose.
    void draw(float elapsed, int chosen);

    ProjectTileGrid grid{ProjectTileGrid::Shape::EdgeToEdge, false};

private:
    const GIcon* hintIcon; // a vehicle, above the hint's text
};
