/*
 * Turns rectangles, icons, lines, triangles and discs into vertices and triangles in the one
 * shared batch. Icon calls narrow down to drawQuad, which is the place here that binds textures
 * and sets the batch mode; the line, triangle and disc calls add to whatever mode and texture are
 * current. An add first secures room, then reads vertexCount as its base index, writes its
 * vertices and triangles relative to that base, and advances vertexCount last. Drawing order is
 * therefore call order.
 */
#include "ui/Drawing.h"

#include "gfx/GLTexture.h"
#include "ui/GIcon.h"
#include "ui/QuadBatch.h"
#include "ui/ScreenMetrics.h"

#include <cmath>
#include <numbers>

void drawQuad(GLTexture* texture, int srcLeft, int srcTop, int srcRight, int srcBottom, int dstLeft,
              int dstTop, int dstRight, int dstBottom, int textureWidth, int textureHeight,
              Colour colour) {
    QuadBatch& batch = quadBatch();
    // A null texture means "keep what is bound", so plain rectangles among icons of one atlas do
    // not split the batch.
    const bool textureChanges = texture != nullptr && texture != boundTexture();
    // A quad is always 2D: it never joins triangles added in a 3D mode.
    if (batch.is3D() || textureChanges) {
        // The waiting vertices belong to the old texture and mode, so they must be drawn before
        // either changes.
        flushBatch(true, true);
        if (textureChanges) {
            bindTexture(texture);
        }
        batch.mode = BatchMode::Sharp2D;
    }
    if (!makeRoom(4, 2)) {
        return;
    }

    // Being a float, k also keeps the divisions below from being integer ones. With doubling,
    // srcLeft 10 on a texture 512 wide gives u0 = 20 / 512.
    const float k = screenMetrics().pixelDoubling ? 2.0f : 1.0f;
    const float u0 = k * srcLeft / textureWidth;
    const float u1 = k * srcRight / textureWidth;
    const float v0 = k * srcTop / textureHeight;
    const float v1 = k * srcBottom / textureHeight;
    const float x0 = static_cast<float>(dstLeft);
    const float x1 = static_cast<float>(dstRight);
    const float y0 = static_cast<float>(dstTop);
    const float y1 = static_cast<float>(dstBottom);
    const VertexColour rgba = vertexColour(colour, colour.alpha());

    // Read after makeRoom, which may flush the batch and so change the count.
    const int n = batch.vertexCount;
    batch.putVertex(n, x0, y0, 0.0f, u0, v0, rgba);
    batch.putVertex(n + 1, x1, y0, 0.0f, u1, v0, rgba);
    batch.putVertex(n + 2, x0, y1, 0.0f, u0, v1, rgba);
    batch.putVertex(n + 3, x1, y1, 0.0f, u1, v1, rgba);
    // The corners run top-left, top-right, bottom-left, bottom-right. The two triangles share the
    // top-right to bottom-left diagonal and wind in opposite directions, so face culling would
    // drop one of them.
    batch.putTriangle(n, n + 1, n + 2);
    batch.putTriangle(n + 1, n + 2, n + 3);
    batch.vertexCount += 4;
}

void drawRectangle(int left, int top, int right, int bottom, Colour colour) {
    // The empty source makes u and v 0 at every corner; 256 only has to be non-zero as a divisor.
    drawQuad(nullptr, 0, 0, 0, 0, left, top, right, bottom, 256, 256, colour);
}

void drawIconStretched(const GIcon* icon, int left, int top, int right, int bottom, Colour colour) {
    if (icon == nullptr || icon->texture == nullptr) {
        return;
    }
    drawQuad(icon->texture, icon->left, icon->top, icon->right, icon->bottom, left, top, right,
             bottom, icon->texture->width, icon->texture->height, colour);
}

// Since width() and height() are not negative even for a mirrored icon, the target rectangle keeps
// its usual direction and the mirroring comes from the source coordinates alone.
void drawIcon(const GIcon* icon, int x, int y, Colour colour) {
    if (icon != nullptr) {
        drawIconStretched(icon, x, y, x + icon->width(), y + icon->height(), colour);
    }
}

void drawIconFaded(const GIcon* icon, int x, int y, int transparency) {
    drawIcon(icon, x, y, {255, 255, 255, transparency});
}

// Halves are rounded down separately: a width of 5 in a target from 10 to 21 gives x = 15 - 2 =
// 13. An icon larger than the target sticks out on both sides.
void GIcon::drawCentred(int targetLeft, int targetTop, int targetRight, int targetBottom, Colour,
                        Colour colour, int) const {
    const int x = (targetLeft + targetRight) / 2 - width() / 2;
    const int y = (targetTop + targetBottom) / 2 - height() / 2;
    drawIcon(this, x, y, colour);
}

void addLine2D(Colour colour, float x0, float y0, float x1, float y1, float halfWidth) {
    QuadBatch& batch = quadBatch();
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Coinciding ends have no direction: such a line has no width and nothing to show.
    if (length == 0.0f || !makeRoom(6, 4)) {
        return;
    }
    // (ox, oy) is the line's direction turned a quarter and scaled to halfWidth. From (0, 0) to
    // (10, 0) with halfWidth 2 it is (0, -2), so the edges lie at y = 2 and y = -2.
    const float ox = halfWidth * dy / length;
    const float oy = -halfWidth * dx / length;
    const VertexColour edge = vertexColour(colour, 0);
    const VertexColour centre = vertexColour(colour, colour.alpha());

    const int n = batch.vertexCount;
    // Three vertices at either end, edge, centre, edge, form two strips that share the centre
    // line. Alpha falls from the colour's own at the centre to 0 at the edges.
    batch.putVertex(n, x0 - ox, y0 - oy, 0.0f, 0.0f, 0.0f, edge);
    batch.putVertex(n + 1, x0, y0, 0.0f, 0.0f, 0.0f, centre);
    batch.putVertex(n + 2, x0 + ox, y0 + oy, 0.0f, 0.0f, 0.0f, edge);
    batch.putVertex(n + 3, x1 - ox, y1 - oy, 0.0f, 0.0f, 0.0f, edge);
    batch.putVertex(n + 4, x1, y1, 0.0f, 0.0f, 0.0f, centre);
    batch.putVertex(n + 5, x1 + ox, y1 + oy, 0.0f, 0.0f, 0.0f, edge);
    batch.putTriangle(n, n + 1, n + 4);
    batch.putTriangle(n, n + 3, n + 4);
    batch.putTriangle(n + 1, n + 4, n + 5);
    batch.putTriangle(n + 1, n + 5, n + 2);
    batch.vertexCount += 6;
}

void addTriangle2D(Point2 p0, Point2 p1, Point2 p2, VertexColour c0, VertexColour c1,
                   VertexColour c2) {
    QuadBatch& batch = quadBatch();
    if (!makeRoom(3, 1)) {
        return;
    }
    // Sample the centre of the white texel (0, 0) of the bound texture.
    float u = 0.0f;
    float v = 0.0f;
    // Without a texture the coordinates stay 0. At a texel's corner, linear filtering would mix in
    // its neighbours; the half-texel offset avoids that.
    if (const GLTexture* texture = boundTexture()) {
        u = 0.5f / texture->width;
        v = 0.5f / texture->height;
    }
    const int n = batch.vertexCount;
    batch.putVertex(n, p0.x, p0.y, 0.0f, u, v, c0);
    batch.putVertex(n + 1, p1.x, p1.y, 0.0f, u, v, c1);
    batch.putVertex(n + 2, p2.x, p2.y, 0.0f, u, v, c2);
    batch.putTriangle(n, n + 1, n + 2);
    batch.vertexCount += 3;
}

void addTriangle3D(const float p0[3], const float p1[3], const float p2[3], const float uv0[2],
                   const float uv1[2], const float uv2[2], VertexColour c0, VertexColour c1,
                   VertexColour c2) {
    QuadBatch& batch = quadBatch();
    // The test comes before the first write, so a triangle is added whole or not at all.
    if (!batch.hasRoom(3, 1)) {
        return;
    }
    const int n = batch.vertexCount;
    batch.putVertex(n, p0[0], p0[1], p0[2], uv0[0], uv0[1], c0);
    batch.putVertex(n + 1, p1[0], p1[1], p1[2], uv1[0], uv1[1], c1);
    batch.putVertex(n + 2, p2[0], p2[1], p2[2], uv2[0], uv2[1], c2);
    batch.putTriangle(n, n + 1, n + 2);
    batch.vertexCount += 3;
}

void addDisc(float centreX, float centreY, float radius, float centreU, float centreV,
             float uvRadius) {
    constexpr int kSegments = 90;
    constexpr int kRings = 4;
    QuadBatch& batch = quadBatch();
    // 360 vertices and 540 triangles, requested at once so that a flush cannot split the disc.
    if (!makeRoom(kSegments * kRings, kSegments * (kRings - 1) * 2)) {
        return;
    }
    const int first = batch.vertexCount;
    for (int i = 0; i < kSegments; ++i) {
        const double theta = i * 2.0 * std::numbers::pi / kSegments;
        const float s = static_cast<float>(std::sin(theta));
        const float c = static_cast<float>(std::cos(theta));
        // Ring 0 has fraction 0, so its 90 vertices coincide at the centre and the first triangle
        // of each innermost pair has no area.
        for (int j = 0; j < kRings; ++j) {
            const float fraction = j / 3.0f;
            // The rim fades: alpha 55, 37, 19, 0 from the centre outwards.
            const auto alpha = static_cast<std::uint8_t>(255 - (200 + 55 * j / 3));
            batch.putVertex(first + kRings * i + j, centreX + radius * fraction * s,
                            centreY + radius * fraction * c, 0.0f,
                            centreU + uvRadius * fraction * s, centreV + uvRadius * fraction * c,
                            {255, 255, 255, alpha});
        }
    }
    for (int i = 0; i < kSegments; ++i) {
        for (int k = 0; k < kRings - 1; ++k) {
            const int a = first + kRings * i + k;
            // The modulo joins segment 89 back to segment 0 and closes the disc.
            const int b = first + kRings * ((i + 1) % kSegments) + k;
            batch.putTriangle(a, a + 1, b);
            batch.putTriangle(a + 1, b, b + 1);
        }
    }
    batch.vertexCount += kSegments * kRings;
}
