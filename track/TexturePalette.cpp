#include "track/TexturePalette.h"

#include "projects/GTextureProject.h"
#include "projects/ProjectLists.h"
#include "ui/Drawing.h"
#include "ui/PanelPieces.h"
#include "ui/Rectangles.h"
#include "ui/ScreenMetrics.h"
#include "ui/UiSkin.h"

#include <GL/glew.h>

#include <algorithm>

namespace {

constexpr Colour kEmptyCell{220, 220, 220, 0};
constexpr Colour kChosenFrame{255, 100, 0, 0};
constexpr int kFrameOutset = 2;
// A faded palette lets the light panel show through its textures.
constexpr Colour kFadedCell{255, 255, 255, 150};

} // namespace

void TexturePalette::gather(ProjectLists& lists) {
    grid.tiles.clear();
    grid.tileProjectIndex.clear();
    for (std::size_t i = 0; i < lists.projects.size(); ++i) {
        GProject* project = lists.projects[i].get();
        if (project->kind == ProjectKind::Texture &&
            static_cast<GTextureProject*>(project)->ensurePictureLoaded()) {
            grid.tiles.push_back(project);
            grid.tileProjectIndex.push_back(static_cast<int>(i));
        }
    }
    const ProjectTileGrid::Size size = ProjectTileGrid::sizeFor(count());
    grid.columns = size.columns;
    grid.rows = size.rows;
}

int TexturePalette::cellAt(int x, int y) const {
    const ViewportRect& r = grid.gridRect;
    if (count() == 0 || !rectContains(r, static_cast<float>(x), static_cast<float>(y))) {
        return -1;
    }
    const int column = std::clamp((x - r.left) * grid.columns / std::max(1, r.right - r.left), 0,
                                  grid.columns - 1);
    const int rowHeight = std::max(1, (r.bottom - r.top) / grid.rows);
    const int row = std::clamp((y - r.top) / rowHeight, 0, grid.rows - 1);
    return std::min(row * grid.columns + column, count() - 1);
}

GTextureProject& TexturePalette::texture(int cell) const {
    return *static_cast<GTextureProject*>(grid.tiles[static_cast<std::size_t>(cell)]);
}

void TexturePalette::draw(int chosen, bool faded) const {
    // Plain rectangles sample the bound texture's first texel: the empty cell is drawn while the
    // atlas is still bound, before any thumbnail is.
    if (count() == 0) {
        const ViewportRect r = cellRect(0);
        drawRectangle(r.left, r.top, r.right, r.bottom, kEmptyCell);
        return;
    }
    // Source rectangles are doubled under pixel doubling: the thumbnail's texels are given as
    // if it were half its size.
    const int k = screenMetrics().pixelDoubling ? 2 : 1;
    for (int cell = 0; cell < count(); ++cell) {
        const ViewportRect r = cellRect(cell);
        GLTexture& thumbnail = texture(cell).thumbnail;
        // A square piece of the texture, cut to the cell's shape rather than stretched.
        const int w = std::max(1, r.right - r.left);
        const int h = std::max(1, r.bottom - r.top);
        const int side = std::min(thumbnail.width, thumbnail.height);
        const int srcRight = w >= h ? side : side * w / h;
        const int srcBottom = w >= h ? side * h / w : side;
        drawQuad(&thumbnail, 0, 0, srcRight, srcBottom, r.left, r.top, r.right, r.bottom,
                 k * thumbnail.width, k * thumbnail.height, faded ? kFadedCell : kOpaqueWhite);
        // A cell keeps one size, where the nearest mipmap level looks as a blend of two does and
        // costs the software renderer far less; other screens keep the blend.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        flushBatch();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    }
    for (int cell = 0; cell < count(); ++cell) {
        if (!faded && projectIndex(cell) == chosen) {
            const ViewportRect r = grownRect(cellRect(cell), kFrameOutset);
            drawPanelTinted(uiSkin().radius7, r.left, r.top, r.right, r.bottom, kChosenFrame);
        }
    }
}
