/*
 * Changes a track's buildings in memory: selection, toolbar drags and setting down new ones. A
 * drag runs startDrag, then applyDrag for each pointer position, then endDrag; applyDrag reads the
 * start values that startDrag saved, so it must not run without it. Selection lives in the
 * buildings' own flags, which all these steps share, while PlacementDefaults carries size and
 * bearing over to the next building placed.
 */
#include "race/BuildingEdits.h"

#include "track/BuildingBudget.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Vec3 kCentreWithoutSelection{0.5f, 0.1f, 0.5f};

// A place on the landscape as a tile index and the fraction within that tile (repeating), or
// held within the one landscape (0 ... 1, tile 0).
void settle(float place, bool repeating, float& fraction, int& tile) {
    if (repeating) {
        // Rounding down, not towards zero, keeps the fraction from going negative: 1.25 becomes
        // tile 1 and 0.25, and -0.25 becomes tile -1 and 0.75.
        const float whole = std::floor(place);
        tile = static_cast<int>(whole);
        fraction = place - whole;
    } else {
        tile = 0;
        fraction = std::clamp(place, 0.0f, 1.0f);
    }
}

} // namespace

namespace BuildingEdits {

void deselectAll(GMapProject& track) {
    for (const auto& building : track.buildings) {
        building->selected = false;
    }
}

void clearHovered(GMapProject& track) {
    for (const auto& building : track.buildings) {
        building->hovered = false;
    }
}

int selectedCount(const GMapProject& track) {
    return static_cast<int>(std::count_if(track.buildings.begin(), track.buildings.end(),
                                          [](const auto& b) { return b->selected; }));
}

Vec3 selectionCentre(const GMapProject& track) {
    Vec3 sum;
    int count = 0;
    for (const auto& b : track.buildings) {
        if (b->selected) {
            // The tile indices count too, so buildings selected on different copies of the
            // landscape average to the point between them.
            sum = sum + Vec3{b->x + static_cast<float>(b->tileX), b->y,
                             b->z + static_cast<float>(b->tileZ)};
            ++count;
        }
    }
    return count > 0 ? sum * (1.0f / static_cast<float>(count)) : kCentreWithoutSelection;
}

void selectAlone(GMapProject& track, int index, int tileX, int tileZ, PlacementDefaults& next) {
    deselectAll(track);
    Building& building = *track.buildings[static_cast<std::size_t>(index)];
    building.selected = true;
    building.tileX = tileX;
    building.tileZ = tileZ;
    // A building without a model has no size to pass on, so the earlier size stays; its bearing is
    // taken all the same.
    if (building.model != nullptr) {
        next.size = building.model->modelSize * building.scale;
    }
    next.bearing = building.bearing;
}

bool startDrag(GMapProject& track, BuildingTool tool) {
    auto& buildings = track.buildings;
    bool allCopied = true;
    if (tool == BuildingTool::cloneTool) {
        for (std::size_t i = 0; i < buildings.size(); ++i) {
            if (!buildings[i]->selected) {
                continue;
            }
            const G3DModelProject* model = buildings[i]->model;
            // The count and the budget are checked anew for each building, since copies made
            // earlier in this loop already use up room. A building without a model is held only to
            // the count.
            if (buildings.size() >= static_cast<std::size_t>(GMapProject::maxBuildings) ||
                (model != nullptr && !placementFits(track, *model))) {
                allCopied = false;
            } else {
                auto copy = std::make_unique<Building>(*buildings[i]);
                copy->selected = false;
                copy->hovered = false;
                buildings.insert(buildings.begin() + static_cast<std::ptrdiff_t>(i),
                                 std::move(copy));
                // The insertion moved the selected building from i to i + 1. Stepping onto it here
                // lets the loop's own step pass it; otherwise it would be met again and copied
                // until the track was full.
                ++i; // past the building copied
            }
        }
    }
    if (tool == BuildingTool::deleteTool) {
        // The selection is gone after this, so there are no start values to save. Indices of the
        // buildings behind a removed one shift down.
        std::erase_if(buildings, [](const auto& b) { return b->selected; });
        return true;
    }
    for (const auto& b : buildings) {
        if (b->selected) {
            b->startX = b->x;
            b->startY = b->y;
            b->startZ = b->z;
            b->startBearing = b->bearing;
            b->startPitch = b->pitch;
            b->startTwist = b->twist;
            b->startScale = b->scale;
            b->startTileX = b->tileX;
            b->startTileZ = b->tileZ;
        }
    }
    return allCopied;
}

void applyDrag(GMapProject& track, BuildingTool tool, const DragMotion& motion) {
    for (const auto& held : track.buildings) {
        Building& b = *held;
        if (!b.selected) {
            continue;
        }
        switch (tool) {
        case BuildingTool::moveTool:
        case BuildingTool::cloneTool:
            // The start tile is added back before splitting, so a move can cross an edge: x 0.9 on
            // tile 0 shifted by 0.3 gives tile 1 and x 0.2 when repeating, and x 1.0 on tile 0
            // when not.
            settle(b.startX + static_cast<float>(b.startTileX) + motion.shift.x,
                   track.repeatingTile, b.x, b.tileX);
            settle(b.startZ + static_cast<float>(b.startTileZ) + motion.shift.z,
                   track.repeatingTile, b.z, b.tileZ);
            break;
        case BuildingTool::heightTool:
            // dy grows downwards, hence the minus: dragging 100 units up raises the building by
            // 0.3, up to the track's limit.
            b.y = std::clamp(b.startY - kHeightPerUnit * motion.dy, track.buildingMinHeight,
                             track.buildingMaxHeight);
            b.bearing = b.startBearing + motion.dx;
            break;
        case BuildingTool::bearingTool:
            b.bearing = b.startBearing + motion.dx;
            break;
        case BuildingTool::pitchTool:
            b.pitch = b.startPitch + motion.dx;
            break;
        case BuildingTool::twistTool:
            b.twist = b.startTwist + motion.dy;
            break;
        case BuildingTool::scaleTool:
            // Scale changes by addition, so 40 units right add 0.2 whatever the scale was at the
            // start.
            b.scale = std::max(b.startScale + kScalePerUnit * motion.dx, track.buildingMinScale);
            break;
        // startDrag has already removed the selection.
        case BuildingTool::deleteTool:
            break;
        }
    }
}

void endDrag(GMapProject& track, BuildingTool tool, bool moved, PlacementDefaults& next) {
    if (!moved && (tool == BuildingTool::pitchTool || tool == BuildingTool::twistTool)) {
        for (const auto& b : track.buildings) {
            if (b->selected) {
                (tool == BuildingTool::pitchTool ? b->pitch : b->twist) = 0.0f;
            }
        }
    }
    // With several selected there is no one size to hand on, so the defaults stay as they were.
    if (tool == BuildingTool::scaleTool && selectedCount(track) == 1) {
        for (const auto& b : track.buildings) {
            if (b->selected && b->model != nullptr) {
                next.size = b->model->modelSize * b->scale;
                next.bearing = b->bearing;
            }
        }
    }
    if (tool == BuildingTool::cloneTool) {
        clearHovered(track);
    }
}

Vec3 groundAnchor(const G3DModelProject& model) {
    Vec3 min;
    Vec3 max;
    model.boundingBox(min, max);
    // A model without points gets the default anchor, whatever boundingBox gave.
    if (model.vertexCount <= 0) {
        return {};
    }
    return {(min.x + max.x) * 0.5f, min.y, (min.z + max.z) * 0.5f};
}

int place(GMapProject& track, G3DModelProject& model, int modelIndex, Vec3 anchor, Vec3 ground,
          const PlacementDefaults& next) {
    auto building = std::make_unique<Building>();
    building->model = &model;
    building->modelIndex = modelIndex;
    building->modelId = model.identity();
    // A wanted size of 0.02 and a modelSize of 0.5 give scale 0.04. The tiny floor keeps a
    // modelSize of 0 from dividing by zero.
    const float s = std::max(next.size / std::max(model.modelSize, 1e-6f), track.buildingMinScale);
    building->scale = s;
    // The model's origin is put where its scaled anchor meets the ground: an anchor at y -1 with
    // scale 0.04 on ground at 0.2 puts the origin at 0.24.
    const Vec3 at = ground - anchor * s;
    settle(at.x, track.repeatingTile, building->x, building->tileX);
    settle(at.z, track.repeatingTile, building->z, building->tileZ);
    building->y = std::clamp(at.y, track.buildingMinHeight, track.buildingMaxHeight);
    building->bearing = next.bearing;
    building->selected = true;

    auto& buildings = track.buildings;
    const auto sameModel = [&model](const auto& b) { return b->model == &model; };
    auto where = buildings.begin();
    // With models A, A, B in the list, a new A goes to index 2, between the run and B. A new B
    // finds its run reaching the end, so it keeps the default place at index 0.
    const auto runStart = std::find_if(buildings.begin(), buildings.end(), sameModel);
    if (runStart != buildings.end()) {
        const auto runEnd = std::find_if_not(runStart, buildings.end(), sameModel);
        if (runEnd != buildings.end()) {
            where = runEnd;
        }
    }
    // The new building is already marked selected, so the others must be deselected before it
    // joins the list.
    deselectAll(track);
    const auto placed = buildings.insert(where, std::move(building));
    return static_cast<int>(placed - buildings.begin());
}

} // namespace BuildingEdits
