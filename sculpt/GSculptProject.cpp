/*
 * Keeps a sculpture's relief as a grid of heights over the unit square of its picture, and loads,
 * saves, sculpts, picks and previews it. Tools pass through forBrushCells, which finds the cells
 * under a round brush, weights them and records what changed. Readers learn of changes through
 * changedCells, emptied by takeChangedCells, and through reliefVersion, which only rises here. The
 * grid takes its size from the picture when flattened, but a loaded relief keeps its own.
 */
#include "sculpt/GSculptProject.h"

#include "gfx/TriangleAllowance.h"
#include "platform/AtomicFile.h"
#include "platform/FileReading.h"
#include "sculpt/ReliefFile.h"
#include "sculpt/ReliefPreview.h"
#include "ui/RenderStateGuard.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace {

// The largest relief file read: a grid of the largest side, stored without any packing gain.
constexpr std::uintmax_t kMaxReliefBytes =
    64 + 2 * sizeof(float) * ReliefGrid::kMaxSide * ReliefGrid::kMaxSide;

} // namespace

// Grows this rectangle to the smallest one that covers both: {2, 3, 5, 6} and {4, 1, 9, 4} give
// {2, 1, 9, 6}. Empty rectangles are handled apart, since their edges would otherwise distort the
// result.
void CellRect::add(const CellRect& other) {
    if (other.empty()) {
        return;
    }
    if (empty()) {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

GSculptProject::GSculptProject() : G3DModelProject(ProjectKind::Sculpt) {
    view.kind = ModelViewKind::relief;
    // A base constructor cannot reach this class's override, so the grid gets its first size here.
    resetModel();
}

GSculptProject::~GSculptProject() = default;

void GSculptProject::createNew(const std::string& folderName) {
    G3DModelProject::createNew(folderName, false);
    // Follows the base call, because the grid is sized from the picture as that call leaves it.
    flattenRelief();
    cameraMode = ModelCameraMode::orbit;
    silhouetteZoom = 1.0f;
    silhouetteThreshold = kFirstThreshold;
}

void GSculptProject::openExisting(const std::string& folderName, bool inProjectsFolder) {
    G3DModelProject::openExisting(folderName, inProjectsFolder);
    // The flat relief is put in place first and replaced only after a full success, so a failed
    // read leaves a usable flat grid.
    flattenRelief();
    silhouetteThreshold = kFirstThreshold;
    // Assumes the loss until the file has been both read and decoded.
    reliefLost = true;
    lossNoticeGiven = false;
    std::vector<std::uint8_t> bytes;
    std::string error;
    ReliefGrid grid;
    // Decoding fills a local grid, so a file that fails halfway cannot leave half its heights in
    // the sculpture.
    if (readWholeFile(fileInFolder(kReliefFile), kMaxReliefBytes, bytes, error, Links::Refuse) &&
        decodeRelief(bytes, grid, error)) {
        // The grid keeps the size it was sculpted at, whatever the picture's size now.
        heightsWidth = grid.width;
        heightsHeight = grid.height;
        heights = std::move(grid.heights);
        // A relief stored without a threshold gets the first one.
        silhouetteThreshold = grid.threshold.value_or(kFirstThreshold);
        reliefLost = false;
        ++reliefVersion;
    }
}

void GSculptProject::resetModel() {
    G3DModelProject::resetModel();
    flattenRelief();
}

void GSculptProject::flattenRelief() {
    heightsWidth = picture.width;
    heightsHeight = picture.height;
    heights.assign(static_cast<std::size_t>(heightsWidth) * static_cast<std::size_t>(heightsHeight),
                   0.0f);
    heightMin = -1.0f;
    heightMax = 1.0f;
    // The edges are inclusive: a grid 64 cells wide is marked from 0 to 63.
    changedCells = {0, 0, heightsWidth - 1, heightsHeight - 1};
    ++reliefVersion;
}

bool GSculptProject::saveRelief() {
    if (!mayWriteFiles()) {
        return false;
    }
    ReliefGrid grid{heightsWidth, heightsHeight, heights, silhouetteThreshold};
    return writeFileAtomically(fileInFolder(kReliefFile), encodeRelief(grid));
}

// Gives the text once per opening: openExisting clears lossNoticeGiven, and later calls return an
// empty string.
std::string GSculptProject::takeReliefLostNotice() {
    if (!reliefLost || lossNoticeGiven) {
        return {};
    }
    lossNoticeGiven = true;
    return "The shape pushed into this sculpture could not be read, so it starts flat again. "
           "Its picture and everything else are still there.";
}

void GSculptProject::applyTool(SculptTool tool, float u, float v, float radius) {
    // Picks give u and v multiplied by kGridSpan. Dividing brings them back to 0..1, the units the
    // radius already has.
    const float cu = u / kGridSpan;
    const float cv = v / kGridSpan;
    switch (tool) {
    case SculptTool::up:
        pushHeights(cu, cv, radius, kBrushStep);
        break;
    case SculptTool::down:
        pushHeights(cu, cv, radius, -kBrushStep);
        break;
    case SculptTool::flatten:
        smoothHeights(cu, cv, radius, kFlattenStrength);
        break;
    }
}

// The inclusive cells around the brush: a centre of 0.5 with radius 0.25 on 64 cells gives 16 to
// 49. Just off the grid, first can exceed last, and the loops over the result then do nothing.
CellRect GSculptProject::brushCells(float u, float v, float radius) const {
    // The brush's square reaches one cell past its far edge; cells beyond the grid are left out.
    const auto first = [](float centre, float r, int side) {
        return std::max(0, static_cast<int>(std::floor((centre - r) * static_cast<float>(side))));
    };
    const auto last = [](float centre, float r, int side) {
        return std::min(side - 1,
                        static_cast<int>(std::floor((centre + r) * static_cast<float>(side))) + 1);
    };
    // A centre or radius far off the grid touches nothing (and would overflow the cell count).
    if (!(radius > 0.0f && radius < 4.0f) || !(std::abs(u) < 4.0f) || !(std::abs(v) < 4.0f)) {
        return {};
    }
    return {first(u, radius, heightsWidth), first(v, radius, heightsHeight),
            last(u, radius, heightsWidth), last(v, radius, heightsHeight)};
}

// Calls visit with the index and closeness K of each cell inside the circle. K is 1 at the centre
// and falls to 0 at the rim: with radius 0.1, a cell 0.05 away gets 0.5. Column c lies at c /
// heightsWidth and rows likewise, so the brush is round on the square even if the grid's sides
// differ.
template <typename Visit>
void GSculptProject::forBrushCells(float u, float v, float radius, Visit visit) {
    const CellRect cells = brushCells(u, v, radius);
    for (int k = cells.top; k <= cells.bottom; ++k) {
        for (int c = cells.left; c <= cells.right; ++c) {
            const float du = u - static_cast<float>(c) / static_cast<float>(heightsWidth);
            const float dv = v - static_cast<float>(k) / static_cast<float>(heightsHeight);
            const float d = std::sqrt(du * du + dv * dv);
            if (d < radius) {
                visit(static_cast<std::size_t>(c) +
                          static_cast<std::size_t>(heightsWidth) * static_cast<std::size_t>(k),
                      1.0f - d / radius);
            }
        }
    }
    if (!cells.empty()) {
        // Marks the whole square, including corners outside the circle, which costs some extra
        // updating but misses no change.
        changedCells.add(cells);
        ++reliefVersion;
    }
}

void GSculptProject::pushHeights(float u, float v, float radius, float step) {
    // The weight 2K^3 - 3K^2 is never positive: a positive step moves heights towards -z, the
    // side the relief faces its viewer with.
    forBrushCells(u, v, radius, [&](std::size_t cell, float k) {
        // At K = 1 the weight is -1, at K = 0.5 it is 0.25 - 0.75 = -0.5, and it fades to 0 at the
        // rim, so a stroke leaves no step.
        const float weight = 2.0f * k * k * k - 3.0f * k * k;
        heights[cell] = std::clamp(heights[cell] + weight * step, heightMin, heightMax);
    });
}

void GSculptProject::smoothHeights(float u, float v, float radius, float strength) {
    double total = 0.0;
    double weighted = 0.0;
    forBrushCells(u, v, radius, [&](std::size_t cell, float k) {
        const float weight = 3.0f * k * k - 2.0f * k * k * k;
        total += weight;
        weighted += static_cast<double>(weight) * heights[cell];
    });
    // No cell carried weight, as when the brush lies off the grid, and the mean would divide by
    // zero.
    if (total == 0.0) {
        return;
    }
    const auto mean = static_cast<float>(weighted / total);
    forBrushCells(u, v, radius, [&](std::size_t cell, float k) {
        const float pull = strength * (3.0f * k * k - 2.0f * k * k * k);
        heights[cell] =
            std::clamp((1.0f - pull) * heights[cell] + pull * mean, heightMin, heightMax);
    });
}

int GSculptProject::nearestIndex(float position, int side) {
    const float cell = std::round(position * static_cast<float>(side));
    if (!(cell > 0.0f)) {
        return 0;
    }
    return cell < static_cast<float>(side - 1) ? static_cast<int>(cell) : side - 1;
}

int GSculptProject::cellColumnAt(float u) const {
    return nearestIndex(u, heightsWidth);
}

int GSculptProject::cellRowAt(float v) const {
    return nearestIndex(v, heightsHeight);
}

// Tests the ray against the two triangles of the unit square at z = 0 and keeps the nearest hit in
// front of the origin. The relief's heights play no part, so a pick stays in place while the
// surface under it moves.
PicturePlanePick GSculptProject::pickPicturePlane(Vec3 origin, Vec3 direction) const {
    // The picture and the grid both span the relief's square, whatever their sizes.
    const Vec3 corners[2][3] = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}};
    PicturePlanePick pick;
    float nearest = 0.0f;
    for (const auto& triangle : corners) {
        float t = 0.0f;
        float a = 0.0f;
        float b = 0.0f;
        if (rayTriangle(origin, direction, triangle[0], triangle[1], triangle[2], t, a, b) &&
            t > 0.0f && (!pick.hit || t < nearest)) {
            nearest = t;
            pick.hit = true;
            pick.point = origin + direction * t;
        }
    }
    if (pick.hit) {
        pick.u = pick.point.x * kGridSpan;
        // Rows count from the top while y points up, so v is flipped: y = 0.25 becomes 0.75 of the
        // span.
        pick.v = (1.0f - pick.point.y) * kGridSpan;
    }
    return pick;
}

bool GSculptProject::folderHoldsRelief(const std::filesystem::path& folder) {
    std::error_code error;
    // symlink_status does not follow links, so a link does not count as a relief, matching the
    // Links::Refuse used when reading. Errors go into the code instead of being thrown and give
    // false.
    return std::filesystem::is_regular_file(
        std::filesystem::symlink_status(folder / kReliefFile, error));
}

// Hands over the changes and forgets them, so the next caller sees only what changed after this
// call.
CellRect GSculptProject::takeChangedCells() {
    const CellRect cells = changedCells;
    changedCells = {};
    return cells;
}

void GSculptProject::drawPreview(float elapsed, const ViewportRect& rect) {
    // As sharp as the rectangle's window pixels (two per logical unit) need.
    ensureThumbnailLoaded(2 * std::max(rect.right - rect.left, rect.bottom - rect.top));
    // Stays on the sculpture after the preview; the model page sets its own mode again when it
    // draws.
    cameraMode = ModelCameraMode::turntable;
    turntableCentre = {}; // the relief is drawn with its centre there
    view.updateOrbit(elapsed, false, false, false, false, false);
    const RenderStateGuard guard;
    if (!preview) {
        preview = std::make_unique<ReliefPreview>();
    }
    preview->update(*this);
    view.setCamera();
    view.setupFog();
    view.setProjection(rect.left, rect.top, rect.right, rect.bottom);
    clearRectangleToWhite(rect.left, rect.top, rect.right, rect.bottom);
    const std::int64_t triangles = preview->drawnTriangles();
    // The rectangle is already white here, so a preview beyond the allowance shows blank and
    // spends nothing.
    if (triangleAllowance(triangles) < triangles) {
        return;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(view.projection.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(reliefModelView().data());
    preview->draw();
    spendTriangles(triangles);
}

Matrix4 GSculptProject::reliefModelView() const {
    // Moves the relief's centre to the origin before the camera applies, so the model turns about
    // its middle. The model page uses the same matrix for drawing and picking.
    return multiply(view.modelView, translation(kReliefCentre * -1.0f));
}
