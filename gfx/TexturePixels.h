#pragma once
// Work on a texture's pixel copy that needs no graphics card: giving a texture a picture
// without uploading it, making a thumbnail's pixels, exchanging two textures, and reading a
// picture back from the card when one is there. Project files are written from the pixel
// copies alone, so the sample writer can make projects without a GL context.

#include "gfx/GLTexture.h"

#include <cstdint>
#include <filesystem>
#include <vector>

struct DecodedPicture;

// The largest texture side the program makes or accepts from a file.
inline constexpr int kMaxTextureSide = 8192;

inline bool isPowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}
// A side a stored texture may have: a power of two up to kMaxTextureSide.
inline bool isValidTextureSide(int n) {
    return isPowerOfTwo(n) && n <= kMaxTextureSide;
}

// True when the texture holds an RGBA pixel copy of its whole size.
bool hasPixelCopy(const GLTexture& texture);
// Writes the pixel copy as a PNG file; false (and no file touched) without a whole copy.
bool savePixelCopy(const GLTexture& texture, const std::filesystem::path& path);
// Makes a blank white page of 1024 x 1024 the texture's picture and uploads it: the paper of a
// new project whose starting picture is missing.
void uploadBlankPaper(GLTexture& texture);
// An 8-bit picture's grey as RGBA, opaque.
std::vector<std::uint8_t> greyToRgba(const DecodedPicture& picture);
// Turns a decoded picture (rows bottom-up, 4 or 1 bytes per pixel) into the RGBA pixels of a
// textureWidth x textureHeight texture, top row first, with the picture's top-left corner at
// (left, top) and transparent black around it. The work is done in the picture's own buffer,
// which needs no second full-size buffer when its capacity holds the texture (decodePicture
// reserves it). Empty when the picture does not fit at that place.
std::vector<std::uint8_t> layOutAsTexture(DecodedPicture&& picture, int textureWidth,
                                          int textureHeight, int left, int top);
// Makes `pixels` (width x height RGBA, top row first) the texture's pixel copy and size without
// giving it to the card.
void adoptPixels(GLTexture& texture, int width, int height, std::vector<std::uint8_t> pixels);
// Resamples the top-left usedWidth x usedHeight texels of the source's pixel copy into the
// destination's 512 x 512 pixel copy, without uploading it.
void makeThumbnailPixels(const GLTexture& source, GLTexture& destination, int usedWidth,
                         int usedHeight);
// Exchanges everything two textures hold, their GL names included.
void swapTextures(GLTexture& a, GLTexture& b);
// Copies the texture's image on the card into its pixel copy; false (and nothing changed) when
// the card's image does not have the texture's size.
bool readBackPixels(GLTexture& texture);
