#pragma once
// A picture on the graphics card together with a copy of its pixels, so that it can be
// resampled, saved or packed without reading the card back. Row 0 of the pixel copy is the
// top of the picture (texture v = 0 is the top edge).

#include <GL/glew.h>

#include <cstdint>
#include <string>
#include <vector>

class ProjectStream;

class GLTexture {
public:
    static constexpr int kThumbnailSide = 512;

    // Generates the GL name and binds it (the batch's bound texture is left as it was); the
    // size reads 1024 x 1024 until the first upload.
    GLTexture();
    GLTexture(const GLTexture&) = delete;
    GLTexture& operator=(const GLTexture&) = delete;

    // Uploads a picture of w x h pixels. The texture's size becomes the powers of two that hold
    // it. With `convert` the pixels are copied into a new zero-padded RGBA pixel copy first
    // (rows reversed with `flipVertical`, red and blue exchanged with `swapRedBlue`); without
    // it `data` must already have the padded size and the pixel copy is left as it was.
    void upload(int w, int h, int bpp, const std::uint8_t* data, bool alphaOnly, bool convert,
                bool flipVertical, bool swapRedBlue);
    // Binds the texture through the batch and builds its mipmaps from `data`, which has the
    // texture's size and format.
    void uploadPixels(const std::uint8_t* data);
    // Builds the mipmap chain of the bound texture; when the card refuses the picture it is
    // halved once and tried again.
    static void buildMipmaps(GLenum format, int w, int h, const std::uint8_t* data);
    // Loads one of the program's own PNG pictures, padded to powers of two. Returns false and
    // changes nothing when the file cannot be decoded.
    bool loadFromFile(const std::string& path);

    // Resamples the top-left usedWidth x usedHeight texels of `source` to 512 x 512 into
    // `destination` and uploads it.
    static void makeThumbnail(const GLTexture& source, GLTexture& destination, int usedWidth,
                              int usedHeight);
    // The same resampling into a caller's 512 x 512 RGBA buffer; `stride` is in pixels.
    static void resampleTo512(const std::uint8_t* pixels, int stride, std::uint8_t* destination,
                              int usedWidth, int usedHeight);
    // Box resampling of a width x height RGBA picture to a smaller newWidth x newHeight.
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
