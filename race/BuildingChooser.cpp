/*
 * Keeps a grid of the vehicles that have points and turns screen points and project indices into
 * its entries. rebuild filters the project list into the grid; the other methods read the grid's
 * tiles and their matching project indices, so an entry index holds only until the next rebuild.
 */
#include "race/BuildingChooser.h"

#include "projects/ProjectLists.h"
#include "race/BuildVehicleHint.h"
#include "ui/BitmapFont.h"
#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/PanelPieces.h"
#include "ui/RenderStateGuard.h"
#include "ui/UiSkin.h"
#include "vehicle/G3DModelProject.h"

#include <algorithm>

namespace {

constexpr Colour kChosenFrame{255, 100, 0, 100};
constexpr Colour kHintColour{60, 60, 60, 0};
// An entry's model stands this far inside its rectangle: 2 at the left and top, 3 at the right
// and bottom.
constexpr int kLeadingInset = 2;
constexpr int kTrailingInset = 3;
constexpr int kHintIconScale = 3; // the vehicle icon of the tab bar, drawn large

// The kind is tested first because the cast is valid only for a vehicle.
bool builtVehicle(const GProject& project) {
    return project.kind == ProjectKind::Vehicle &&
           static_cast<const G3DModelProject&>(project).vertexCount > 0;
}

} // namespace

BuildingChooser::BuildingChooser() : hintIcon(findIcon("Marrowby2_RGBA", "addCraftIcon")) {}

void BuildingChooser::rebuild(const ProjectLists& lists) {
    grid.rebuild(lists.projects, builtVehicle);
}

int BuildingChooser::entryAt(float x, float y) const {
    if (count() == 0) {
        return -1;
    }
    // A point outside the tiles gives entry 0; the check above keeps that from naming an entry of
    // an empty grid.
    return std::max(grid.tileAt(x, y), 0);
}

G3DModelProject& BuildingChooser::model(int entry) const {
    // The cast relies on rebuild letting only vehicles in. The entry must lie in 0 to count() - 1;
    // it is not checked here.
    return static_cast<G3DModelProject&>(*grid.tiles[static_cast<std::size_t>(entry)]);
}

int BuildingChooser::entryOf(int projectIndex) const {
    const auto found =
        std::find(grid.tileProjectIndex.begin(), grid.tileProjectIndex.end(), projectIndex);
    return found == grid.tileProjectIndex.end()
               ? -1
               : static_cast<int>(found - grid.tileProjectIndex.begin());
}

void BuildingChooser::draw(float elapsed, int chosen) {
    if (count() == 0) {
        drawBuildVehicleHint(grid.gridRect, hintIcon, kHintIconScale, uiSkin().arial11Bold,
                             kHintColour);
        return;
    }
    if (chosen >= 0 && chosen < count()) {
        // The frame goes down before the models, which are drawn inset over it.
        const ViewportRect r = grid.tileRect(chosen);
        drawPanelTinted(uiSkin().radius3, r.left, r.top, r.right, r.bottom, kChosenFrame);
    }
    for (int i = 0; i < count(); ++i) {
        const ViewportRect r = grid.tileRect(i);
        grid.tiles[static_cast<std::size_t>(i)]->drawPreview(
            elapsed, {r.left + kLeadingInset, r.top + kLeadingInset, r.right - kTrailingInset,
                      r.bottom - kTrailingInset});
        // Each model's view is drawn now rather than held until the frame ends.
        submitDrawing();
    }
}
