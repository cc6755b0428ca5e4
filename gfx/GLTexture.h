#pragma once
// A picture on the graphics card together with a copy of its pixels, so that it can be
// resampled, saved or packed without reading the card back. Row 0 of the pixel copy is the
// top of the picture (texture v = 0 is the top edge).
//
// Rules:
//   - Sides are powers of two once uploaded; a side of 0 becomes 1.
//   - A converted upload keeps a pixel copy of width x height x 4 bytes; a one-byte-per-pixel
//     picture fills its first width x height bytes, in rows of `width` bytes.
//   - No picture larger than largestTextureSide() on a side is kept: a converted upload or a
//     loaded file that would exceed it is halved (box means) until it fits, so the pixel copy
//     always matches width and height.

#include <GL/glew.h>

#include <cstdint>
#include <string>
#include <vector>

class ProjectStream;

class GLTexture {
public:
    static constexpr int kThumbnailSide = 512;

    // Generates the GL name and sets its filters; the GL binding and the bound texture
    // (BoundTexture.h) are left as they were. The size reads 1024 x 1024 until the first upload.
    GLTexture();
    GLTexture(const GLTexture&) = delete;
    GLTexture& operator=(const GLTexture&) = delete;
    // Deletes the GL name; the bound-texture cache forgets the texture if it was the bound one.
    ~GLTexture();

    // The largest texture side the program uses: the card's limit, at most 8192.
    static int largestTextureSide();

    // Uploads a picture of w x h pixels of `bpp` (4 or 1; other values are ignored) bytes. The
    // texture's size becomes the powers of two that hold it. With `convert` the pixels are
    // copied into a new zero-padded pixel copy first (rows reversed with `flipVertical`, red
    // and blue exchanged with `swapRedBlue`); without it `data` must already have the padded
    // size and the pixel copy is left as it was. A null `data` uploads zeros when converting.
    void upload(int w, int h, int bpp, const std::uint8_t* data, bool alphaOnly, bool convert,
                bool flipVertical, bool swapRedBlue);
    // Binds the texture (BoundTexture.h) and builds its mipmaps from `data`, which has the
    // texture's size and format.
    void uploadPixels(const std::uint8_t* data);
    // Builds the mipmap chain of the bound texture from w x h pixels of `format` (GL_RGBA,
    // GL_ALPHA or GL_LUMINANCE), by the card where it can (GLU's builder otherwise); when that
    // fails the picture is halved once and tried again, and a second failure leaves the texture
    // without an image.
    static void buildMipmaps(GLenum format, int w, int h, const std::uint8_t* data);
    // Loads one of the program's own PNG pictures, padded to powers of two, and with
    // `largestSide` halved until neither side is larger (a thumbnail for a small tile). Returns
    // false and changes nothing when the file cannot be decoded, is not a plain file or is a
    // link.
    bool loadFromFile(const std::string& path, int largestSide = 0);

    // Resamples the top-left usedWidth x usedHeight texels of `source` (RGBA) to 512 x 512 into
    // `destination` and uploads it: larger pictures are averaged down, smaller ones enlarged
    // by repeating their pixels. The region is limited to what the pixel copy holds.
    static void makeThumbnail(const GLTexture& source, GLTexture& destination, int usedWidth,
                              int usedHeight);
    // The same resampling into a caller's 512 x 512 RGBA buffer; `stride` is in pixels.
    static void resampleTo512(const std::uint8_t* pixels, int stride, std::uint8_t* destination,
                              int usedWidth, int usedHeight);
    // Box resampling of a width x height RGBA picture to newWidth x newHeight: each result
    // pixel is the truncated mean of the source pixels from floor(x * width / newWidth) up to
    // floor((x + 1) * width / newWidth) (rows likewise), or the one pixel at the range's start
    // when that range is empty (enlarging repeats pixels).
    static void resampleImage(const std::uint8_t* pixels, int width, int height,
                              std::uint8_t* destination, int newWidth, int newHeight);

    // The texture's record in a project stream: its size and, with pixels, the packed rows
    // that hold its picture.
    void writeRecord(ProjectStream& stream, bool withPixels, bool useStreamRow, bool swapRedBlue);
    bool readRecord(ProjectStream& stream, bool withPixels, int packedRowBytes, bool swapRedBlue);

    GLuint name = 0;                  // GL texture name
    int width = 1024;                 // texels, a power of two once uploaded
    int height = 1024;                // texels, a power of two once uploaded
    int firstRow = 0;                 // row of a packed picture where the pixels begin
    int bytesPerPixel = 4;            // 4 (RGBA) or 1
    std::vector<std::uint8_t> pixels; // the pixel copy, top row first
    bool alphaOnly = false;           // one byte per pixel: alpha (true) or luminance (false)
};
