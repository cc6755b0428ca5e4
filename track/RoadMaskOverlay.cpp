/*
 * Bakes a grid of mask values into an RGBA picture in memory and copies the changed parts to a
 * texture on unit 1. update() drives it: the atlas is sampled into two small colour tables on the
 * first call, then cells are marked, baked from those tables and sent. The values baked last,
 * together with the wrap and look they were baked for, decide how much is redone. Drawing is
 * separate: enable() goes before the ground is drawn and disable() after it, once an update has
 * returned true.
 */
#include "track/RoadMaskOverlay.h"

#include "gfx/GLTexture.h"
#include "track/GHeightGrid.h"
#include "ui/ImageAtlas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kMainAtlas = "Marrowby_RGBA";
// The off-road hatch: a square patch of the main atlas, one patch side per grid cell.
constexpr float kHatchU = 975.0f / 1024.0f;
constexpr float kHatchV = 349.0f / 1024.0f;
// 3/64 is 48/1024, so with 16 hatch texels to a side the samples lie 3/1024 apart, the first at
// 976.5/1024 in u.
constexpr float kHatchSide = 3.0f / 64.0f;
constexpr int kSide = GHeightGrid::kCells * RoadMaskOverlay::kTexelsPerCell;

// Clamping comes before the cast, so a blend that strays slightly past 1 gives 255 instead of
// wrapping round to a small byte. 0.5 becomes 127.5 and rounds to 128.
std::uint8_t toByte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// C++'s remainder takes the sign of the dividend: -1 % count is -1, which the added count turns
// into count - 1, the last cell. An index equal to count gives 0.
int wrapIndex(int index, int count) {
    const int r = index % count;
    return r < 0 ? r + count : r;
}

} // namespace

// The name stays 0 until the first allocate(), so an overlay that never baked makes no GL call
// here; any other needs its GL context still current.
RoadMaskOverlay::~RoadMaskOverlay() {
    if (name != 0) {
        glDeleteTextures(1, &name);
    }
}

int RoadMaskOverlay::side() {
    return kSide;
}

const std::uint8_t* RoadMaskOverlay::texel(int column, int row) const {
    return &pixels[texelOffset(column, row)];
}

// Byte offset in row-major order, four bytes a texel: column 3 of row 2 starts at (2 * kSide + 3)
// * 4. The operands are widened first so that the product is not formed in int.
std::size_t RoadMaskOverlay::texelOffset(int column, int row) {
    return (static_cast<std::size_t>(row) * kSide + static_cast<std::size_t>(column)) * 4;
}

// Fills `ramp` and `hatch`, after which baking no longer needs the atlas. Pixels loaded just for
// this are released at the end.
bool RoadMaskOverlay::readAtlas() {
    ImageAtlas* found = findAtlas(kMainAtlas);
    if (found == nullptr || found->texture == nullptr || found->bytesPerPixel != 4) {
        return false;
    }
    // The pixel copy is let go again unless something else was keeping it.
    const bool kept = !found->pixels.empty();
    if (!ensureAtlasPixels(*found)) {
        return false;
    }
    const ImageAtlas& source = *found;
    // The atlas's colour at texture coordinates (u, v), filtered linearly as the card does. They
    // address the atlas's texture, which may be larger than its picture.
    const auto sample = [&source](float u, float v) {
        // Texel centres lie at half units, hence the 0.5. At u * width = 10.25, x is 9.75: left is
        // 9 and fx is 0.75, so texel 9 weighs 0.25 and texel 10 weighs 0.75.
        const float x = u * static_cast<float>(source.texture->width) - 0.5f;
        const float y = v * static_cast<float>(source.texture->height) - 0.5f;
        // floor, not a plain cast: a cast would turn -0.25 into 0 and make fx negative.
        const int left = static_cast<int>(std::floor(x));
        const int top = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(left);
        const float fy = y - static_cast<float>(top);
        Rgba mean;
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) {
                // The clamp uses the picture's size, not the texture's, because `pixels` is
                // indexed by the picture's rows; a neighbour past the border repeats the border
                // pixel.
                const int px = std::clamp(left + dx, 0, source.imageWidth - 1);
                const int py = std::clamp(top + dy, 0, source.imageHeight - 1);
                const std::uint8_t* p =
                    &source.pixels[(static_cast<std::size_t>(py) * source.imageWidth + px) * 4];
                const float weight = (dx == 1 ? fx : 1.0f - fx) * (dy == 1 ? fy : 1.0f - fy);
                mean.r += weight * p[0] / 255.0f;
                mean.g += weight * p[1] / 255.0f;
                mean.b += weight * p[2] / 255.0f;
                mean.a += weight * p[3] / 255.0f;
            }
        }
        return mean;
    };
    // Dividing by kRampSteps - 1 puts step 0 on the top of the strip and step 255 on its far end;
    // washFor() relies on the same spacing.
    for (int step = 0; step < kRampSteps; ++step) {
        ramp[static_cast<std::size_t>(step)] =
            sample(GHeightGrid::kRampU, GHeightGrid::kRampVTop + GHeightGrid::kRampVSpan *
                                                                     static_cast<float>(step) /
                                                                     (kRampSteps - 1));
    }
    // The hatch patch at each texel's centre.
    for (int row = 0; row < kHatchTexels; ++row) {
        for (int column = 0; column < kHatchTexels; ++column) {
            hatch[static_cast<std::size_t>(row * kHatchTexels + column)] =
                sample(kHatchU + kHatchSide * (static_cast<float>(column) + 0.5f) / kHatchTexels,
                       kHatchV + kHatchSide * (static_cast<float>(row) + 0.5f) / kHatchTexels);
        }
    }
    if (!kept) {
        releaseAtlasPixels(*found);
    }
    return true;
}

// Undoes the spacing used to fill `ramp`: halfway along the strip is 0.5 * 255 = 127.5, which
// rounds to step 128. The clamp keeps the index in the table when the mask's coordinate falls
// outside the strip.
RoadMaskOverlay::Rgba RoadMaskOverlay::washFor(const GHeightGrid& mask, float value) const {
    const float along = (mask.rampV(value) - GHeightGrid::kRampVTop) / GHeightGrid::kRampVSpan;
    const int step = static_cast<int>(std::lround(along * (kRampSteps - 1)));
    return ramp[static_cast<std::size_t>(std::clamp(step, 0, kRampSteps - 1))];
}

void RoadMaskOverlay::allocate(bool repeating) {
    // Sized only once, so pointers handed out by texel() stay valid through later bakes, though
    // the bytes behind them change.
    if (pixels.empty()) {
        pixels.resize(static_cast<std::size_t>(kSide) * kSide * 4);
        cellColumns.assign(GHeightGrid::kCells, false);
        cellRows.assign(GHeightGrid::kCells, false);
    }
    glActiveTexture(GL_TEXTURE1);
    if (name == 0) {
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        // Reserves storage only; the texels are undefined until send() fills them, which the full
        // bake that follows in update() does.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // GL's default minifying filter expects mipmaps, and with level 0 alone the texture would
        // be incomplete and not be applied.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glBindTexture(GL_TEXTURE_2D, name);
    const GLint edge = repeating ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, edge);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, edge);
    glActiveTexture(GL_TEXTURE0);
    wrap = repeating;
}

bool RoadMaskOverlay::update(const GHeightGrid& mask, RoadMaskLook wanted) {
    // Later steps index `positions` as three floats per vertex, the middle one being the mask
    // value, and count on kCells cells each way, so a grid of another size is turned away before
    // anything changes.
    if (mask.vertsX != GHeightGrid::kCells + 1 || mask.vertsY != GHeightGrid::kCells + 1 ||
        mask.positions.size() != static_cast<std::size_t>(mask.vertsX) * mask.vertsY * 3) {
        return false;
    }
    // The atlas gets one attempt per overlay: a failure is remembered as missing, and every later
    // update returns false without trying again.
    if (atlas == Atlas::unread) {
        atlas = readAtlas() ? Atlas::read : Atlas::missing;
    }
    if (atlas == Atlas::missing) {
        return false;
    }
    // Worked out before allocate() and the assignment to `look`, which overwrite the very values
    // compared here.
    const bool whole = baked.empty() || mask.wrap != wrap || wanted != look;
    if (whole) {
        allocate(mask.wrap);
        look = wanted;
        baked.resize(static_cast<std::size_t>(mask.vertsX) * mask.vertsY);
        std::fill(cellColumns.begin(), cellColumns.end(), true);
        std::fill(cellRows.begin(), cellRows.end(), true);
    }
    // With `whole` set, every cell is already marked and markChanges() is skipped. Otherwise it
    // does the marking, and an unchanged mask costs one comparison per vertex.
    if (whole || markChanges(mask)) {
        bakeMarked(mask);
        for (std::size_t vertex = 0; vertex < baked.size(); ++vertex) {
            baked[vertex] = mask.positions[vertex * 3 + 1];
        }
    }
    return true;
}

bool RoadMaskOverlay::markChanges(const GHeightGrid& mask) {
    bool changed = false;
    const int cells = GHeightGrid::kCells;
    for (std::size_t vertex = 0; vertex < baked.size(); ++vertex) {
        if (baked[vertex] == mask.positions[vertex * 3 + 1]) {
            continue;
        }
        changed = true;
        // Vertices run row by row, so the remainder is the column and the quotient the row. Vertex
        // column 5 touches cell columns 4 and 5; on a repeating mask column 0 touches the last
        // cell column and column 0.
        const int j = static_cast<int>(vertex) % mask.vertsX;
        const int i = static_cast<int>(vertex) / mask.vertsX;
        // The cells on either side of the vertex; over a repeating mask the far side of an edge.
        for (int cell : {j - 1, j}) {
            if (wrap || (cell >= 0 && cell < cells)) {
                cellColumns[static_cast<std::size_t>(wrapIndex(cell, cells))] = true;
            }
        }
        for (int cell : {i - 1, i}) {
            if (wrap || (cell >= 0 && cell < cells)) {
                cellRows[static_cast<std::size_t>(wrapIndex(cell, cells))] = true;
            }
        }
    }
    return changed;
}

// Rows and columns are marked separately, so what gets baked is their product: changes at two
// distant corners bake four rectangles, two of them unchanged. That costs time but never misses a
// cell.
void RoadMaskOverlay::bakeMarked(const GHeightGrid& mask) {
    const int cells = GHeightGrid::kCells;
    // Runs of marked rows by runs of marked columns: a stroke over an edge of a repeating mask
    // bakes a rectangle on each side.
    for (int rowStart = 0; rowStart < cells; ++rowStart) {
        if (!cellRows[static_cast<std::size_t>(rowStart)]) {
            continue;
        }
        int rowEnd = rowStart;
        while (rowEnd < cells && cellRows[static_cast<std::size_t>(rowEnd)]) {
            ++rowEnd;
        }
        for (int columnStart = 0; columnStart < cells; ++columnStart) {
            if (!cellColumns[static_cast<std::size_t>(columnStart)]) {
                continue;
            }
            int columnEnd = columnStart;
            while (columnEnd < cells && cellColumns[static_cast<std::size_t>(columnEnd)]) {
                ++columnEnd;
            }
            // Marked columns 3 and 4 give columnEnd 5 and texels 24 up to, not including, 40.
            const TexelRect rect{columnStart * kTexelsPerCell, rowStart * kTexelsPerCell,
                                 columnEnd * kTexelsPerCell, rowEnd * kTexelsPerCell};
            bake(mask, rect);
            send(rect);
            // columnEnd is unmarked or past the last cell, so the loop's own increment may skip
            // it.
            columnStart = columnEnd;
        }
        rowStart = rowEnd;
    }
    // Cleared only after all the row runs, since each of them walks the same column marks.
    std::fill(cellColumns.begin(), cellColumns.end(), false);
    std::fill(cellRows.begin(), cellRows.end(), false);
}

// Each texel depends only on its own position and the mask, so a partial bake joins its
// surroundings without a seam; the hatch is indexed by absolute row and column for that reason.
void RoadMaskOverlay::bake(const GHeightGrid& mask, const TexelRect& rect) {
    const float hatchOpacity = kHatchAlpha / 255.0f;
    for (int row = rect.top; row < rect.bottom; ++row) {
        const float z = (static_cast<float>(row) + 0.5f) / kSide;
        for (int column = rect.left; column < rect.right; ++column) {
            const float x = (static_cast<float>(column) + 0.5f) / kSide;
            const float value = mask.heightAt(x, z);
            Rgba out = look.wash ? washFor(mask, value) : Rgba{};
            if (look.hatch && value < 0.0f) {
                // The hatch over the wash, as one blended layer over the other.
                const Rgba& h = hatch[static_cast<std::size_t>((row % kHatchTexels) * kHatchTexels +
                                                               column % kHatchTexels)];
                // A fully opaque hatch texel gets 70/255, about 0.27. Over an opaque wash, wa is
                // then about 0.73 and the sum 1; with no wash, the result is the hatch's own
                // colour at 0.27.
                const float ha = h.a * hatchOpacity;
                const float wa = out.a * (1.0f - ha);
                const float a = ha + wa;
                // The division turns the weighted sum back into a plain colour, as decal mode
                // multiplies by alpha itself. Where both layers are fully transparent it would
                // divide by zero, so the texel is left as it was.
                if (a > 0.0f) {
                    out = {(h.r * ha + out.r * wa) / a, (h.g * ha + out.g * wa) / a,
                           (h.b * ha + out.b * wa) / a, a};
                }
            }
            std::uint8_t* p = &pixels[texelOffset(column, row)];
            p[0] = toByte(out.r);
            p[1] = toByte(out.g);
            p[2] = toByte(out.b);
            p[3] = toByte(out.a);
        }
    }
}

void RoadMaskOverlay::send(const TexelRect& rect) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, name);
    // The rectangle is a window into the full picture, so GL must step kSide texels from row to
    // row. The 0 set afterwards restores tightly packed rows for other uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, kSide);
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, GL_RGBA, GL_UNSIGNED_BYTE,
                    &pixels[texelOffset(rect.left, rect.top)]);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glActiveTexture(GL_TEXTURE0);
}

void RoadMaskOverlay::enable() const {
    static constexpr GLfloat kAlongX[] = {1.0f, 0.0f, 0.0f, 0.0f};
    static constexpr GLfloat kAlongZ[] = {0.0f, 0.0f, 1.0f, 0.0f};
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, name);
    glEnable(GL_TEXTURE_2D);
    // Decal: the overlay's colour over the ground by the overlay's alpha, the ground's alpha kept.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    // The texture coordinates are computed from the vertex's untransformed position, s = x and t =
    // z, so the ground's vertices need no second set and one unit of landscape spans the texture
    // once.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGenfv(GL_S, GL_OBJECT_PLANE, kAlongX);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGenfv(GL_T, GL_OBJECT_PLANE, kAlongZ);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glActiveTexture(GL_TEXTURE0);
}

void RoadMaskOverlay::disable() {
    glActiveTexture(GL_TEXTURE1);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    // Texture environment belongs to the unit, not the texture, so GL's default mode is put back
    // for whatever uses unit 1 next.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
}
