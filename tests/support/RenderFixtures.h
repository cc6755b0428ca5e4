#pragma once
// Small projects made in memory for the drawing tests: plain pictures, a little vehicle mesh and
// a track over a picture of one colour, with the runtime atlases as the base folder.

#include "gfx/Matrix4.h"
#include "gfx/Vec3.h"

#include <cstdint>
#include <memory>

class GLTexture;
class G3DModelProject;
class GMapProject;

struct PictureColour {
    std::uint8_t red = 255;
    std::uint8_t green = 255;
    std::uint8_t blue = 255;
};

// Makes the built runtime folder (its Icons/) the base folder.
void useRuntimeAtlases();
// Gives the texture a side x side picture of one colour, with a frame of `border` a sixteenth
// of the side wide, uploaded with its mipmaps.
void fillPicture(GLTexture& texture, int side, PictureColour colour, PictureColour border);
// How far the mipmap levels of a picture on the card have fallen behind its level 0: the largest
// difference of one channel between a texel of a lower level and the exact mean of the level-0
// texels under it, less the one unit per halving that rounding may account for. At most 0 when
// every level is up to date.
double mipmapLag(GLTexture& picture);
// A vehicle over a picture of one colour; with `mesh`, a half prism: a triangle of base in the
// z = 0 plane, (-0.4, -0.3), (0.4, -0.3), (0, 0.3), and its apex at (0, 0, 0.3).
std::unique_ptr<G3DModelProject> makeVehicle(PictureColour colour, bool mesh);
// A new single (not repeating) track over a 1024 x 1024 picture of one colour in a dark frame,
// the frame covering the outer four of the grid's 64 cells on each side.
std::unique_ptr<GMapProject> makeTrack(PictureColour colour);

// Where model point p lands in logical screen units under these matrices and a viewport given as
// left, bottom, width, top - bottom. False behind the eye.
bool projectToScreen(const Matrix4& modelView, const Matrix4& projection, const float viewport[4],
                     Vec3 p, int& x, int& y);
