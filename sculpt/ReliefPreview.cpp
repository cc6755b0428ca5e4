/*
 * Builds a small relief of a sculpture on a single grid, coloured from its thumbnail texture, and
 * draws it as two mirrored halves. update() comes before draw() and does nothing while the
 * versions and the threshold are those it last used. Otherwise it reads the thumbnail back from
 * GL, refills the vertices, lowers the silhouette's edge to z = 0 and lists the triangles anew.
 * Both methods need a current GL context.
 */
#include "sculpt/ReliefPreview.h"

#include "gfx/BoundTexture.h"
#include "sculpt/GSculptProject.h"
#include "sculpt/MirroredHalves.h"

#include <GL/glew.h>

#include <algorithm>

namespace {

constexpr std::size_t kVertices =
    static_cast<std::size_t>(ReliefPreview::kSide) * static_cast<std::size_t>(ReliefPreview::kSide);

// The texel of a side of `texels` at position `at` (0..1), the edge texels repeating outwards.
int texelAt(float at, int texels) {
    const float texel = at * static_cast<float>(texels);
    // Put as "not greater" so that a NaN ends here too, rather than in the conversion to int.
    if (!(texel > 0.0f)) {
        return 0;
    }
    // At position 1 the product is one past the last texel: of 64 texels, 0.5 gives 32 and 1.0 is
    // held to 63.
    return std::min(static_cast<int>(texel), texels - 1);
}

} // namespace

// The index list has room for every cell's two triangles, so update() can write through a bare
// pointer without growing it.
ReliefPreview::ReliefPreview()
    : positions(kVertices * 3), colours(kVertices * 4),
      indices(static_cast<std::size_t>(kCells) * kCells * 6) {}

// Picks the smallest mipmap level that still has kCells texels both ways, or level 0 when the
// texture itself is smaller. A texture four times kCells on each side is read at level 2. Returns
// false and leaves the sizes as they were when the texture has no image.
bool ReliefPreview::readThumbnail(const GSculptProject& sculpture, int& width, int& height) {
    // The binding is the one cache's; the view that draws the tile puts it back.
    bindTexture(const_cast<GLTexture*>(&sculpture.thumbnail));
    int level = 0;
    const auto sizeAt = [](int at, GLint& w, GLint& h) {
        glGetTexLevelParameteriv(GL_TEXTURE_2D, at, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, at, GL_TEXTURE_HEIGHT, &h);
    };
    GLint w = 0;
    GLint h = 0;
    sizeAt(0, w, h);
    if (w <= 0 || h <= 0) {
        return false;
    }
    for (;;) {
        // These start at 0 so that asking for a level that does not exist ends the loop.
        GLint nextW = 0;
        GLint nextH = 0;
        sizeAt(level + 1, nextW, nextH);
        if (nextW < kCells || nextH < kCells) {
            break;
        }
        ++level;
        w = nextW;
        h = nextH;
    }
    // Four bytes a texel make each row a multiple of four, so GL's default pack alignment adds no
    // padding.
    thumbnailPixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, thumbnailPixels.data());
    width = w;
    height = h;
    return true;
}

void ReliefPreview::update(const GSculptProject& sculpture) {
    // `filled` makes the first call do the work even if the stored versions happen to match.
    if (filled && reliefVersion == sculpture.reliefVersion &&
        thumbnailVersion == sculpture.thumbnailVersion &&
        threshold == sculpture.silhouetteThreshold) {
        return;
    }
    // Set before the thumbnail is read, so one that cannot be read is not tried again until a
    // version or the threshold changes.
    filled = true;
    ++fillCount;
    reliefVersion = sculpture.reliefVersion;
    thumbnailVersion = sculpture.thumbnailVersion;
    threshold = sculpture.silhouetteThreshold;

    int thumbnailWidth = 0;
    int thumbnailHeight = 0;
    const bool coloured = readThumbnail(sculpture, thumbnailWidth, thumbnailHeight);
    // Heights that do not match their stated size are not indexed; the relief is then flat.
    const bool hasHeights =
        sculpture.heightsWidth > 0 && sculpture.heightsHeight > 0 &&
        sculpture.heights.size() == static_cast<std::size_t>(sculpture.heightsWidth) *
                                        static_cast<std::size_t>(sculpture.heightsHeight);
    // The thumbnail shows the whole picture, which spans this much of the grid.
    const float pictureAcross = sculpture.picture.width > 0
                                    ? static_cast<float>(sculpture.heightsWidth) /
                                          static_cast<float>(sculpture.picture.width)
                                    : 1.0f;
    // With heights 200 down and a picture 100 down this is 2: halfway down the grid the thumbnail
    // has reached its end, and texelAt() repeats its last row below that.
    const float pictureDown = sculpture.picture.height > 0
                                  ? static_cast<float>(sculpture.heightsHeight) /
                                        static_cast<float>(sculpture.picture.height)
                                  : 1.0f;
    const int redLimit = static_cast<int>(threshold * 255.0f);
    // Stays 0 throughout when the thumbnail could not be read, so no triangles are made and draw()
    // sends nothing.
    std::vector<std::uint8_t> inside(kVertices, 0);
    for (int k = 0; k < kSide; ++k) {
        const float up = static_cast<float>(k) / static_cast<float>(kCells);
        const float down = 1.0f - up;
        const int row = sculpture.cellRowAt(down);
        const int texelRow = texelAt(down * pictureDown, thumbnailHeight);
        for (int l = 0; l < kSide; ++l) {
            const float across = static_cast<float>(l) / static_cast<float>(kCells);
            const std::size_t vertex = static_cast<std::size_t>(l + kSide * k);
            float* position = &positions[3 * vertex];
            position[0] = across;
            position[1] = up;
            position[2] = hasHeights
                              ? sculpture.heights[static_cast<std::size_t>(
                                    sculpture.cellColumnAt(across) + sculpture.heightsWidth * row)]
                              : 0.0f;
            std::uint8_t* colour = &colours[4 * vertex];
            if (coloured) {
                const std::size_t texel =
                    (static_cast<std::size_t>(texelAt(across * pictureAcross, thumbnailWidth)) +
                     static_cast<std::size_t>(thumbnailWidth) *
                         static_cast<std::size_t>(texelRow)) *
                    4;
                std::copy_n(&thumbnailPixels[texel], 3, colour);
                inside[vertex] = GSculptProject::inSilhouette(&thumbnailPixels[texel], redLimit);
            } else {
                std::fill_n(colour, 3, 255);
            }
            colour[3] = 255;
        }
    }
    // A quad exists where the vertex at its lower-left corner is in the silhouette. The halves
    // close along the cut-out's edge: a vertex beside a missing quad lies at z = 0.
    const auto quad = [&inside](int l, int k) {
        return l >= 0 && k >= 0 && l < kCells && k < kCells &&
               inside[static_cast<std::size_t>(l + kSide * k)] != 0;
    };
    for (int k = 0; k < kSide; ++k) {
        for (int l = 0; l < kSide; ++l) {
            // On the rim of the grid some of these quads lie outside and count as missing, so the
            // rim is lowered too. The real height can be overwritten because each refill writes
            // all positions afresh.
            if (!quad(l, k) || !quad(l - 1, k) || !quad(l, k - 1) || !quad(l - 1, k - 1)) {
                positions[3 * static_cast<std::size_t>(l + kSide * k) + 2] = 0.0f;
            }
        }
    }
    triangleCount = 0;
    std::uint16_t* out = indices.data();
    for (int k = 0; k < kCells; ++k) {
        for (int l = 0; l < kCells; ++l) {
            const int f = l + kSide * k;
            if (inside[static_cast<std::size_t>(f)] == 0) {
                continue;
            }
            // Two counterclockwise triangles seen from positive z, sharing the diagonal from f + 1
            // to f + kSide. Sixteen-bit indices hold only while the grid has no more than 65536
            // vertices.
            for (int corner : {f, f + 1, f + kSide, f + kSide, f + 1, f + kSide + 1}) {
                *out++ = static_cast<std::uint16_t>(corner);
            }
            triangleCount += 2;
        }
    }
}

void ReliefPreview::draw() const {
    if (triangleCount == 0) {
        return;
    }
    drawMirroredHalves([this] {
        glVertexPointer(3, GL_FLOAT, 0, positions.data());
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours.data());
        // The count matters: past 3 * triangleCount the list may still hold indices from an
        // earlier, fuller silhouette.
        glDrawElements(GL_TRIANGLES, 3 * triangleCount, GL_UNSIGNED_SHORT, indices.data());
    });
}
