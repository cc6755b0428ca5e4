#pragma once
// The drawing calls every widget and renderer uses; they add to the one batch (QuadBatch.h).
//
// Rules:
//   - drawQuad flushes when the texture changes or the batch is in a 3D mode (and returns it
//     to Sharp2D); a quad added in Smooth2D with the same texture joins that mode.
//   - The 2D adds (quads, lines, 2D triangles, discs) flush a full batch and go on: nothing
//     drawn in 2D is lost to the batch's size. addTriangle3D drops what does not fit instead
//     (QuadBatch.h says why).
//   - Source rectangles are in low-resolution atlas units and are doubled against the
//     high-resolution texture under pixel doubling; a source with left > right (or top >
//     bottom) draws mirrored.
//   - A plain-colour rectangle samples texel (0, 0) of whatever is bound: every atlas keeps an
//     opaque white pixel there.
//   - The triangle calls take colours as red, green, blue, alpha (alpha is not inverted).

#include "ui/Colour.h"

#include <cstdint>

class GLTexture;
class GIcon;

struct Point2 {
    float x = 0.0f;
    float y = 0.0f;
};

void drawQuad(GLTexture* texture, int srcLeft, int srcTop, int srcRight, int srcBottom, int dstLeft,
              int dstTop, int dstRight, int dstBottom, int textureWidth, int textureHeight,
              Colour colour);
// A rectangle in one colour (left, top, right, bottom in logical units).
void drawRectangle(int left, int top, int right, int bottom, Colour colour);
void drawIcon(const GIcon* icon, int x, int y, Colour colour);
void drawIconFaded(const GIcon* icon, int x, int y, int transparency);
// An icon stretched over (left, top, right, bottom).
void drawIconStretched(const GIcon* icon, int left, int top, int right, int bottom, Colour colour);

// A line that fades from its centre to both edges, halfWidth to each side.
void addLine2D(Colour colour, float x0, float y0, float x1, float y1, float halfWidth);
void addTriangle2D(Point2 p0, Point2 p1, Point2 p2, VertexColour c0, VertexColour c1,
                   VertexColour c2);
// The caller has set a 3D mode and bound the texture.
void addTriangle3D(const float p0[3], const float p1[3], const float p2[3], const float uv0[2],
                   const float uv1[2], const float uv2[2], VertexColour c0, VertexColour c1,
                   VertexColour c2);
// A textured disc of 90 segments and 4 rings whose rim fades out; the caller has set the mode
// and bound the texture.
void addDisc(float centreX, float centreY, float radius, float centreU, float centreV,
             float uvRadius);
