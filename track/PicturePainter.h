#pragma once
// Paints with a texture onto a track's picture on the graphics card: soft-edged discs of the
// texture are drawn into the picture through one off-screen framebuffer, and the picture's
// mipmaps are rebuilt under the discs only, so that the landscape shows the paint at once. The
// pixel copy and the files catch up once, when the stroke ends (GMapProject::refreshFromPicture).
//
// The mipmaps are halved on the processor: a block of the painted picture around the discs is
// read back once, and the coarse levels, a few kilobytes, are read back whole. Drawing each level
// from the one above on the card would wait for the card once a level, which costs a software
// renderer far more than the halving itself.
//
// Rules:
//   - The texture is fixed to the landscape: it repeats once every 512 picture pixels, so
//     strokes that meet continue one pattern.
//   - On a repeating landscape a disc near an edge paints the opposite edge as well, as the
//     neighbouring copy shows it.
//   - Without framebuffer objects in the driver nothing is made and every paint is refused.
//   - GL is left as it was found, with the window's framebuffer bound; nothing is allocated.

#include <GL/glew.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class GLTexture;
class GMapProject;

class PicturePainter {
public:
    // Makes the framebuffer when the driver offers framebuffer objects; needs the GL context.
    PicturePainter();
    ~PicturePainter();
    PicturePainter(const PicturePainter&) = delete;
    PicturePainter& operator=(const PicturePainter&) = delete;

    bool available() const { return framebuffer != 0; }
    // Paints `brush` in a disc of `radius` (landscape units) centred on the landscape point
    // (x, z) of the track's active grid. False when nothing could be painted: no framebuffer
    // objects, or a picture the card cannot draw into.
    bool paint(GMapProject& track, GLTexture& brush, float x, float z, float radius);

    // A rectangle of level-0 texels in GL's rows: row 0 is the picture's top.
    struct TexelArea {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };
    // Rebuilds the picture's mipmap levels over `areas` from level 0: each texel the rounded
    // mean of the four above it. False, with nothing changed, when level 0 cannot be read
    // through the framebuffer, or without framebuffer objects.
    bool refreshMipmaps(GLTexture& picture, std::span<const TexelArea> areas);

private:
    // Reads back the block of level 0 around `area`, aligned so that the levels halved from it
    // cover the area, and writes those levels into the picture.
    void refreshFineLevels(GLTexture& picture, const TexelArea& area);
    // Reads back the first coarse level whole and writes every level below it.
    void refreshCoarseLevels(GLTexture& picture, int levelCount);

    GLuint framebuffer = 0;
    std::array<TexelArea, 9> touched; // the discs of one paint, one per landscape copy
    std::vector<std::uint8_t> block;  // RGBA texels of the block being halved; kept for reuse
    std::vector<std::uint8_t> coarse; // RGBA texels of the coarse level being halved
};
