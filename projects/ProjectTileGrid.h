#pragma once
// The tile grid the three home-screen pages share: which projects of a list get a tile, how many
// columns and rows the tiles take, where each tile lies and which tile is under a point.
//
// Rules:
//   - Tiles follow the order of the list. The pages refill them every frame (reusing the
//     capacity), so a tile index stands for a place in the grid, not for a project.
//   - Grid size for n tiles: 1 x 1 below one tile; else c = floor(sqrt(n)): c x c when
//     c * c = n, otherwise c + 1 rows of c columns, or of c + 1 columns when c * (c + 1) < n.
//   - EdgeToEdge tiles (the selector) fill the grid: every column but the last stops one unit
//     short of the next, and the last reaches the grid's right edge. Framed tiles (manage page,
//     recycle bin) keep a margin for the frame drawn around each of them.

#include "projects/GProject.h"
#include "ui/QuadBatch.h"

#include <functional>
#include <memory>
#include <vector>

class ProjectTileGrid {
public:
    enum class Shape {
        EdgeToEdge, // the project selector
        Framed,     // the manage and recycle-bin pages
    };

    struct Size {
        int columns = 1;
        int rows = 1;
    };

    ProjectTileGrid(Shape shape, bool showsSculpts) : shape(shape), showsSculpts(showsSculpts) {}

    static Size sizeFor(int tileCount);

    // Refills the tiles from `list` (race tracks and vehicles, and sculpted models when the
    // grid shows them) and recomputes the grid size.
    void rebuild(const std::vector<std::unique_ptr<GProject>>& list);
    // The same with the projects `shown` accepts (the building page's chooser of built models).
    void rebuild(const std::vector<std::unique_ptr<GProject>>& list,
                 const std::function<bool(const GProject&)>& shown);
    int count() const { return static_cast<int>(tiles.size()); }
    ViewportRect tileRect(int index) const;
    // The last tile whose rectangle, grown by `grow` on every side, holds the point (right and
    // bottom edges count too with `inclusiveEdges`); -1 when none does.
    int tileAt(float x, float y, int grow = 0, bool inclusiveEdges = false) const;
    // The tile showing `project`, or -1.
    int tileOf(const GProject* project) const;

    const Shape shape;
    const bool showsSculpts;
    ViewportRect gridRect;             // where the tiles are laid out
    std::vector<GProject*> tiles;      // the projects shown, not owned
    std::vector<int> tileProjectIndex; // per tile: the index of its project in the list
    int columns = 1;
    int rows = 1;
};
