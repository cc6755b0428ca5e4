#pragma once
// The height page's palette of texture projects: one cell per texture project of the project
// list whose picture can be read, each showing its texture, laid out in the grid the home
// screen's tiles use. A press on a cell chooses that texture to paint with.
//
// Rules:
//   - Cells follow the list's order, texture projects only; a texture project whose picture
//     cannot be read gets no cell.
//   - Grid for n cells: 1 x 1 below one; else b = floor(sqrt(n)): b x b when b * b = n,
//     otherwise b + 1 rows of b columns, or of b + 1 columns when b * (b + 1) < n. Cell k lies
//     in column k mod columns and row k div columns; every column but the last stops one unit
//     short of the next; rows are floor(height / rows) high.
//   - A press anywhere in the palette finds the nearest cell (clamped to the cells there are).
//
// Lifecycle: gathered when the height page takes a track; drawing allocates nothing.

#include "projects/ProjectTileGrid.h"
#include "ui/QuadBatch.h"

struct ProjectLists;
class GTextureProject;

class TexturePalette {
public:
    TexturePalette() : grid(ProjectTileGrid::Shape::EdgeToEdge, false) {}

    // Takes the texture projects of the list whose pictures can be read (loading them).
    void gather(ProjectLists& lists);
    void layout(const ViewportRect& rect) { grid.gridRect = rect; }
    int count() const { return grid.count(); }
    ViewportRect cellRect(int cell) const { return grid.tileRect(cell); }
    // The cell under (x, y), clamped to the cells; -1 when there are none or the point lies
    // outside the palette.
    int cellAt(int x, int y) const;
    // The texture of a cell, and its index in the project list.
    GTextureProject& texture(int cell) const;
    int projectIndex(int cell) const {
        return grid.tileProjectIndex[static_cast<std::size_t>(cell)];
    }
    // Draws each cell as a square piece of its texture; the cell of project `chosen` gets the
    // orange frame. Faded when painting is not possible.
    void draw(int chosen, bool faded) const;

    ProjectTileGrid grid; // the cells: texture projects and their indices in the list
};
