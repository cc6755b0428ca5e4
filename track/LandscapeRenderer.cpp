#include "track/LandscapeRenderer.h"

#include "platform/MessageBox.h"
#include "projects/ProjectLists.h"
#include "track/BuildingBudget.h"
#include "track/BuildingDetail.h"
#include "track/GHeightGrid.h"
#include "track/GMapProject.h"
#include "track/LandscapeBrush.h"
#include "track/VehicleState.h"
#include "track/VisibleCopies.h"
#include "ui/BitmapFont.h"
#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/GroundDrawing.h"
#include "ui/ImageAtlas.h"
#include "ui/PanelPieces.h"
#include "ui/RenderStateGuard.h"
#include "ui/ScreenMetrics.h"
#include "ui/UiSkin.h"
#include "vehicle/G3DModelProject.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr ModelCameraMode kTrackModelMode = ModelCameraMode::trackOrbit; // draws the full picture
constexpr int kLabelBoxMargin = 5;      // logical units around "START" and "FINISH"
constexpr float kLabelFadeReach = 1.2f; // a label is gone at this multiple of the fog end
constexpr int kInvisible = 255;         // the transparency at which nothing of a colour shows
constexpr int kRouteRingTransparency = 80;
constexpr int kCursorRingTransparency = 200;
constexpr int kSoftRings = 5;
constexpr const char* kOverBudgetSentence =
    "A track has more buildings than Quillory can draw at once, so only the buildings nearest "
    "to the camera are shown on it.";

struct Tint {
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
};

void setTextureFilters(GLint minFilter, GLint magFilter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
}

} // namespace

namespace {

// The indices of the visible blocks of one tile copy, reserved once for a whole grid.
std::vector<std::uint16_t>& visibleIndices() {
    static std::vector<std::uint16_t> indices = [] {
        std::vector<std::uint16_t> reserved;
        reserved.reserve(static_cast<std::size_t>(GHeightGrid::kCells) * GHeightGrid::kCells * 6);
        return reserved;
    }();
    return indices;
}

} // namespace

void LandscapeRenderer::reset() {
    const bool told = overBudgetTold;
    *this = LandscapeRenderer(track);
    overBudgetTold = told;
}

LandscapeDetail LandscapeRenderer::viewDetail(int viewHeight) const {
    // The projection's vertical scale over half the view's height in window pixels.
    const float heightPixels =
        static_cast<float>(screenMetrics().scale() * std::max(0, viewHeight));
    LandscapeDetail detail;
    detail.focalPixels = track->camera.projection[5] * heightPixels * 0.5f;
    // Previews are small and far; the other views keep the ground under the camera whole.
    detail.fullBaseTile = track->viewMode != TrackViewMode::preview;
    detail.errors = &coarseErrors;
    return detail;
}

int LandscapeRenderer::tileRange() const {
    return track->repeatingTile ? 1 : 0;
}

void LandscapeRenderer::drawLandscape(int left, int top, int right, int bottom,
                                      const LandscapeFlags& flags, int player) {
    GMapProject& t = *track;
    TrackCamera& camera = t.camera;
    const VehicleState& viewer = t.vehicleStates[player == 1 ? 1 : 0];
    const RenderStateGuard guard;
    camera.setFog();
    camera.setProjection(left, top, right, bottom);
    camera.setView(0, 0, viewer);
    coarseErrors.update(t.activeHeights());
    const VisibleCopies visible(camera, t.activeHeights(), viewDetail(bottom - top));
    glEnable(GL_DEPTH_TEST);
    // Linear fog hides the edge of the nine copies and the distance.
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glEnable(GL_FOG);
    clearRectangleToWhite(left, top, right, bottom);

    // The landscape: the full picture where the view needs it and has it, else the thumbnail,
    // with the road mask laid over it in the same pass.
    const RoadMaskLook look{flags.showMask, flags.showOffRoad};
    if ((look.wash || look.hatch) && roadMaskOverlay == nullptr) {
        roadMaskOverlay = std::make_unique<RoadMaskOverlay>();
    }
    const bool overlay = (look.wash || look.hatch) && roadMaskOverlay->update(t.roadMask, look);
    const bool fullPicture = t.viewMode != TrackViewMode::preview && t.pictureLoaded;
    bindTexture(fullPicture ? &t.picture : &t.thumbnail);
    // Under the mask the picture comes from the nearest mipmap level: the second texture then
    // costs the software renderer what blending two levels did, and the wash and hatching over
    // the ground draw the eye from where one level meets the next.
    setTextureFilters(overlay ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
    if (overlay) {
        roadMaskOverlay->enable();
    }
    drawGridTiles(t.activeHeights().texCoords.data(), viewer, visible);
    if (overlay) {
        RoadMaskOverlay::disable();
    }

    if (flags.showRoute && flags.showRouteRings) {
        setBatchMode(BatchMode::Coloured3D);
        glDisable(GL_DEPTH_TEST);
        drawRouteRings(viewer, visible);
    }

    glDisable(GL_DEPTH_TEST);
    if (flags.showCursor && cursorVisible) {
        // The cursor follows the pointer on the tile it is over: drawn once.
        camera.setView(0, 0, viewer);
        addCursorRings(flags.cursorRings);
        flushBatch(true, true);
    }

    // Models stand on the landscape and hide each other's faces: they need the depth test.
    glEnable(GL_DEPTH_TEST);
    if (t.viewMode == TrackViewMode::race) {
        drawVehicles(viewer, player, visible);
    }
    camera.setProjection(left, top, right, bottom);
    const bool overBudget = drawBuildings(viewer, flags.highlightBuildings, visible,
                                          viewDetail(bottom - top).focalPixels);
    if (ghost.model != nullptr) {
        drawGhost(viewer);
    }

    setBatchMode(BatchMode::Sharp2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    drawLabels(viewer, flags, left, top, right, bottom);

    // The pickers find the view of player A's base tile.
    camera.setView(0, 0, t.vehicleStates[0]);

    if (overBudget && !overBudgetTold) {
        overBudgetTold = true;
        showMessageBox("Quillory", kOverBudgetSentence);
    }
}

void LandscapeRenderer::drawGridTiles(const float* texCoords, const VehicleState& viewer,
                                      const VisibleCopies& visible) {
    const GHeightGrid& heights = track->activeHeights();
    TrackCamera& camera = track->camera;
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glVertexPointer(3, GL_FLOAT, 0, heights.positions.data());
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(camera.projection.data());
    glMatrixMode(GL_MODELVIEW);
    std::vector<std::uint16_t>& some = visibleIndices();
    const int range = tileRange();
    for (int oz = -range; oz <= range; ++oz) {
        for (int ox = -range; ox <= range; ++ox) {
            if (!visible.tile(ox, oz)) {
                continue;
            }
            const bool partly = visible.gatherBlocks(heights, ox, oz, some);
            if (partly && some.empty()) {
                continue;
            }
            camera.setView(ox, oz, viewer);
            glLoadMatrixf(camera.modelView.data());
            if (partly) {
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(some.size()), GL_UNSIGNED_SHORT,
                               some.data());
            } else {
                glDrawElements(GL_TRIANGLES, heights.triangleCount * 3, GL_UNSIGNED_SHORT,
                               heights.indices.data());
            }
        }
    }
}

void LandscapeRenderer::drawRouteRings(const VehicleState& viewer, const VisibleCopies& visible) {
    const GHeightGrid& heights = track->activeHeights();
    const int range = tileRange();
    for (int oz = -range; oz <= range; ++oz) {
        for (int ox = -range; ox <= range; ++ox) {
            // Each copy gets only the rings it shows: a ring's hundreds of vertices cost the
            // software renderer more to transform than to build again.
            for (const RoutePoint& point : track->route) {
                if (point.active &&
                    visible.ground(point.x + static_cast<float>(ox),
                                   point.z + static_cast<float>(oz), point.radius + kRingWidth)) {
                    drawGroundCircle({255, 255, 255, point.hovered ? 0 : kRouteRingTransparency},
                                     point.x, point.z, point.radius, kRingWidth, heights);
                }
            }
            if (quadBatch().triangleCount > 0) {
                track->camera.setView(ox, oz, viewer);
                flushBatch(true, true);
            }
        }
    }
}

void LandscapeRenderer::addCursorRings(bool rings) {
    const GHeightGrid& heights = track->activeHeights();
    if (!rings) {
        drawGroundCircle({255, 255, 255, kCursorRingTransparency}, cursorX, cursorZ, cursorRadius,
                         kRingWidth, heights);
    } else if (!cursorSoft) {
        drawGroundCircle(kOpaqueWhite, cursorX, cursorZ, cursorRadius, kRingWidth, heights);
    } else {
        // The brush's falloff: faint at the rim, stronger towards the centre.
        for (int j = 1; j <= kSoftRings; ++j) {
            const float f = static_cast<float>(j) / kSoftRings;
            const float weight = brushWeight(f * cursorRadius, cursorRadius);
            const int transparency = static_cast<int>((1.0f - weight) * 130.0f) + 100;
            drawGroundCircle({255, 255, 255, transparency}, cursorX, cursorZ, f * cursorRadius,
                             kRingWidth, heights);
        }
    }
}

namespace {

// Empties the batch for 3D models and tells whether `triangles` fit in it.
bool prepareModelBatch(int triangles) {
    setBatchMode(BatchMode::Textured3D);
    QuadBatch& batch = quadBatch();
    batch.empty();
    return batch.hasRoom(3 * triangles, triangles);
}

bool prepareModelBatch(const G3DModelProject& model) {
    return prepareModelBatch(model.view.batchTriangles());
}

} // namespace

void LandscapeRenderer::fillModel(G3DModelProject& model, MeshDetail detail) {
    // Drawn with its full picture on the track, without disturbing the camera mode its own
    // previews use.
    const ModelCameraMode mode = model.cameraMode;
    model.cameraMode = kTrackModelMode;
    model.view.drawModel(1.0f, 255, false, 0, 0, 1.0f, true, false, true, true, true,
                         MeshHalves::both, detail);
    model.cameraMode = mode;
}

void LandscapeRenderer::drawVehicles(const VehicleState& viewer, int player,
                                     const VisibleCopies& visible) {
    GMapProject& t = *track;
    if (t.projectLists == nullptr) {
        return;
    }
    constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;
    const auto& projects = t.projectLists->projects;
    const int range = tileRange();
    const int racers = t.onePlayer ? 1 : 2;
    for (int v = 0; v < racers; ++v) {
        const VehicleState& state = t.vehicleStates[static_cast<std::size_t>(v)];
        const bool own = (v == 1) == (player == 1);
        if ((own && state.firstPerson) || state.vehicleIndex < 0 ||
            state.vehicleIndex >= static_cast<int>(projects.size())) {
            continue;
        }
        GProject* project = projects[static_cast<std::size_t>(state.vehicleIndex)].get();
        if (project == nullptr || project->kind != ProjectKind::Vehicle) {
            continue;
        }
        auto& model = static_cast<G3DModelProject&>(*project);
        const float lift = state.firstPerson ? state.firstPersonHeight : state.thirdPersonHeight;
        const float s = state.vehicleScale;
        const float y = state.position[1] + lift - model.centre.y * s;
        const float radius = model.view.boundingRadius() * std::fabs(s);
        const bool kept = prepareModelBatch(model);
        if (kept) {
            fillModel(model, MeshDetail::full);
        }
        for (int oz = -range; oz <= range; ++oz) {
            for (int ox = -range; ox <= range; ++ox) {
                const Vec3 at{state.position[0] + static_cast<float>(ox), y,
                              state.position[2] + static_cast<float>(oz)};
                if (!visible.model(at, radius)) {
                    continue;
                }
                t.camera.setModelTransform(
                    at.x, at.y, at.z, s, state.heading * kDegreesPerRadian + 90.0f,
                    -state.pitch * kDegreesPerRadian, state.roll, model.reverseDirection, viewer);
                if (!kept) {
                    // Too large to keep in the batch: filled again, and drawn in parts, per copy.
                    fillModel(model, MeshDetail::full);
                }
                flushBatch(!kept, true);
            }
        }
        quadBatch().empty();
    }
}

namespace {

// The most triangles a coarse mesh may send: well inside an empty batch. Only a model made to be
// odd comes near it.
constexpr std::int32_t kMaxCoarseBatchTriangles = 20000;

// Where copy `copy` of a building stands: at tile offset (copy % side - range,
// copy / side - range), side = 2 x range + 1.
Vec3 buildingCopyPosition(const Building& building, int copy, int range) {
    const int side = 2 * range + 1;
    return {building.x + static_cast<float>(copy % side - range), building.y,
            building.z + static_cast<float>(copy / side - range)};
}

// The building copies of one view, reserved once for the most a track may hold.
std::vector<BuildingCopy>& buildingCopies() {
    static std::vector<BuildingCopy> copies = [] {
        std::vector<BuildingCopy> reserved;
        reserved.reserve(static_cast<std::size_t>(GMapProject::maxBuildings) * drawnCopies(true));
        return reserved;
    }();
    return copies;
}

} // namespace

bool LandscapeRenderer::drawBuildings(const VehicleState& viewer, bool highlight,
                                      const VisibleCopies& visible, float focalPixels) {
    GMapProject& t = *track;
    const int range = tileRange();
    const int side = 2 * range + 1;
    const Vec3 eye = t.camera.viewEye;
    // The copies the view can show, each with its detail.
    std::vector<BuildingCopy>& copies = buildingCopies();
    copies.clear();
    G3DModelProject* measured = nullptr; // the model the figures below are of
    float modelRadius = 0.0f;            // around its origin
    std::int32_t fullTriangles = 0;
    std::int32_t coarseTriangles = -1; // -1 until a copy of it is small on screen
    for (std::size_t b = 0; b < t.buildings.size(); ++b) {
        const Building& building = *t.buildings[b];
        if (building.model == nullptr) {
            continue;
        }
        if (building.model != measured) {
            measured = building.model;
            modelRadius = measured->view.boundingRadius();
            fullTriangles = static_cast<std::int32_t>(drawnTriangles(*measured));
            coarseTriangles = -1;
        }
        const float radius = modelRadius * std::fabs(building.scale);
        for (int copy = 0; copy < side * side; ++copy) {
            const Vec3 at = buildingCopyPosition(building, copy, range);
            if (!visible.model(at, radius)) {
                continue;
            }
            const Vec3 d = at - eye;
            const float distanceSquared = d.x * d.x + d.y * d.y + d.z * d.z;
            const BuildingDetail detail =
                buildingDetail(radius, std::sqrt(distanceSquared), focalPixels);
            if (detail == BuildingDetail::hidden) {
                continue;
            }
            if (detail == BuildingDetail::coarse && coarseTriangles < 0) {
                coarseTriangles = measured->view.coarseBatchTriangles();
            }
            // A coarse mesh that saves nothing, or that an odd model makes huge, is not used.
            const bool coarse = detail == BuildingDetail::coarse &&
                                coarseTriangles < fullTriangles &&
                                coarseTriangles <= kMaxCoarseBatchTriangles;
            copies.push_back({distanceSquared, static_cast<std::int32_t>(b), copy,
                              coarse ? coarseTriangles : fullTriangles, coarse});
        }
    }
    const bool overBudget = !fitsBuildingBudget(buildingTriangleCost(t));
    const std::int64_t allowance = triangleAllowance(kBuildingTriangleBudget);
    // Nearest first: the depth test then turns away the hidden pixels of the copies behind
    // before they are shaded, which on a crowded track is most of what buildings cost.
    bool leftOut = false;
    if (overBudget || allowance < kBuildingTriangleBudget) {
        const std::size_t inView = copies.size();
        leftOut = keepNearestWithinBudget(copies, allowance) < inView;
    } else {
        sortNearestFirst(copies);
    }
    buildingTrianglesSent = 0;
    for (const BuildingCopy& copy : copies) {
        buildingTrianglesSent += copy.triangles;
    }
    spendTriangles(buildingTrianglesSent);

    const G3DModelProject* filled = nullptr; // the model whose triangles the batch holds
    bool filledCoarse = false;               // ... as its coarse mesh
    int tinted = -1;                         // the building the current colour is set for
    for (const BuildingCopy& copy : copies) {
        const Building& building = *t.buildings[static_cast<std::size_t>(copy.building)];
        G3DModelProject& model = *building.model;
        // Copies of one model at one detail in a row share the filled batch.
        if (&model != filled || copy.coarse != filledCoarse) {
            filled = prepareModelBatch(copy.triangles) ? &model : nullptr;
            filledCoarse = copy.coarse;
            if (filled != nullptr) {
                fillModel(model, copy.coarse ? MeshDetail::coarse : MeshDetail::full);
            }
        }
        const bool kept = filled == &model;
        if (copy.building != tinted) {
            tinted = copy.building;
            Tint tint;
            if (highlight && building.selected) {
                tint = {building.hovered ? 0.8f : 1.0f, 0.2f, 0.2f};
            } else if (highlight && building.hovered) {
                tint = {1.0f, 0.7f, 0.7f};
            }
            glColor4f(tint.red, tint.green, tint.blue, 1.0f);
        }
        const Vec3 at = buildingCopyPosition(building, copy.copy, range);
        t.camera.setModelTransform(at.x, at.y, at.z, building.scale, building.bearing,
                                   building.pitch, building.twist, false, viewer);
        if (!kept) {
            // Too large to keep in the batch (only a full model can be): filled again per copy,
            // and the parts drawn as the batch fills lose the tint.
            fillModel(model, MeshDetail::full);
        }
        // Without vertex colours the current colour tints the model.
        flushBatch(!kept, false);
    }
    quadBatch().empty();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    return overBudget && leftOut;
}

void LandscapeRenderer::drawGhost(const VehicleState& viewer) {
    constexpr float kGhostAlpha = 0.5f;
    G3DModelProject& model = *ghost.model;
    const bool kept = prepareModelBatch(model);
    const ModelPose& p = ghost.pose;
    track->camera.setModelTransform(p.position.x, p.position.y, p.position.z, p.scale, p.yawDegrees,
                                    p.pitchDegrees, p.roll, p.flip, viewer);
    glColor4f(1.0f, 1.0f, 1.0f, kGhostAlpha);
    // A model too large for the batch is drawn in parts as it fills.
    fillModel(model, MeshDetail::full);
    flushBatch(!kept, false);
    quadBatch().empty();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void LandscapeRenderer::drawLabels(const VehicleState& viewer, const LandscapeFlags& flags,
                                   int left, int top, int right, int bottom) {
    GMapProject& t = *track;
    if (!flags.showRoute) {
        return;
    }
    t.camera.setView(0, 0, viewer);
    t.camera.setProjection(left, top, right, bottom);
    const int range = tileRange();
    const int count = static_cast<int>(t.route.size());
    for (int oz = -range; oz <= range; ++oz) {
        for (int ox = -range; ox <= range; ++ox) {
            const auto label = [&](int index) {
                const RoutePoint& point = t.route[static_cast<std::size_t>(index)];
                if (point.active) {
                    drawRouteLabel(point.x + static_cast<float>(ox),
                                   point.z + static_cast<float>(oz), index);
                }
            };
            if (!flags.nextCheckpointOnly) {
                for (int index = 0; index < count; ++index) {
                    label(index);
                }
            } else if (viewer.nextCheckpoint >= 0 && viewer.nextCheckpoint < count) {
                label(viewer.nextCheckpoint);
            }
        }
    }
    if (flags.showCursor && cursorVisible && cursorRoutePoint >= 0 && cursorRoutePoint < count) {
        drawRouteLabel(cursorX, cursorZ, cursorRoutePoint);
    }
    flushBatch(true, true);
}

void LandscapeRenderer::drawRouteLabel(float x, float z, int index) {
    const TrackCamera& camera = track->camera;
    const float h = track->activeHeights().heightAt(x, z);
    float screenX = 0.0f;
    float screenY = 0.0f;
    // Behind the eye, or at or beyond the far plane: nothing to label.
    if (!camera.projectToScreen({x, h, z}, screenX, screenY)) {
        return;
    }
    const int sx = static_cast<int>(screenX);
    const int sy = static_cast<int>(screenY);

    // The label fades as the fog does: opaque before the fog starts, gone a little beyond its end.
    const float d = length(Vec3{x, h, z} - camera.viewEye);
    const FogDistances fog = camera.fogDistances();
    const float reach = kLabelFadeReach * fog.end - fog.start;
    const float fade = reach > 0.0f ? std::clamp((d - fog.start) / reach, 0.0f, 1.0f)
                                    : (d <= fog.start ? 0.0f : 1.0f);
    const int transparency = static_cast<int>(static_cast<float>(kInvisible) * fade);

    char text[16];
    const int last = static_cast<int>(track->route.size()) - 1;
    if (index == 0) {
        std::snprintf(text, sizeof text, "START");
    } else if (index == last) {
        std::snprintf(text, sizeof text, "FINISH");
    } else {
        std::snprintf(text, sizeof text, "%d", index);
    }

    const UiSkin& skin = uiSkin();
    const BitmapFont& font = skin.arial11Bold;
    const bool boxed = index == 0 || index == last;
    const int halfWidth = textWidth(font, text) / 2 + kLabelBoxMargin;
    if (boxed) {
        (index == 0 ? startLabelHalfWidth : finishLabelHalfWidth) = halfWidth;
    }
    // Faded out altogether, a label would cost the software renderer its pixels and change none.
    if (transparency >= kInvisible) {
        return;
    }
    if (boxed) {
        const int halfHeight = font.lineHeight / 2 + kLabelBoxMargin;
        drawPanelTinted(skin.radius5, sx - halfWidth, sy - halfHeight, sx + halfWidth,
                        sy + halfHeight, {0, 0, 0, transparency});
    } else {
        if (checkPointIcon == nullptr) {
            checkPointIcon = findIcon("Marrowby_RGBA", "checkPoint");
        }
        if (checkPointIcon != nullptr) {
            drawIcon(checkPointIcon, sx - checkPointIcon->width() / 2,
                     sy - checkPointIcon->height() / 2, {0, 0, 0, transparency});
        }
    }
    drawText(font, text, sx, sy, kAlignCentre, kAlignMiddle, {255, 255, 255, transparency});
}
