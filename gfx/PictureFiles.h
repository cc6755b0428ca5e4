#pragma once
// Reading and writing picture files: JPEG and PNG pictures chosen by the user, the program's
// own PNG files, and packed pictures.
//
// Row order of the decoded buffers (callers rely on it):
//   - decodePicture (the user's JPEG and PNG pictures): bottom-up, row 0 is the bottom row.
//   - decodePng with flipRows off (the program's own files): top-down.
// Channel order is always red, green, blue, alpha; an 8-bit JPEG gives one byte per pixel.
//
// Every decoder treats the file as hostile: a missing, truncated or mislabelled file, or one
// beyond the size limits below, is a failure with a reason, never a crash or a huge allocation.
// Sizes are checked from the file's header before any pixel memory is taken, and pixels are
// decoded straight into the buffer that is returned, so a picture costs its file and one
// buffer of its pixels. A JPEG photo larger than the card can hold is decoded at a half, a
// quarter or an eighth of its size instead, so that a child's camera picture still loads.
//
// PNG files are read with libspng and written with libdeflate as the compressor.

#include "gfx/PictureProblem.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct DecodedPicture {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 4; // 4 (RGBA), or 1 for an 8-bit JPEG
    std::vector<std::uint8_t> pixels;
};

struct DecodeResult {
    std::optional<DecodedPicture> picture;         // empty on failure
    std::string error;                             // why it failed, for logs and tests
    PictureProblem problem = PictureProblem::None; // why it failed, for the child
};

// The largest PNG the decoders accept: each side, and all pixels together (256 MiB of RGBA).
inline constexpr int kMaxPngSide = 16384;
inline constexpr long long kMaxPngPixels = 67108864;
// The largest file read at all.
inline constexpr long long kMaxPictureFileBytes = 536870912;

// The smallest power of two >= n (1 for n <= 1), at most 2^30.
int nextPowerOfTwo(int n);

// JPEG pictures are scaled down until neither side exceeds this (the GL texture limit, at most
// 8192; start-up sets it from the card).
void setJpegSideLimit(int side);
int jpegSideLimit();

// The open dialog for pictures; the chosen full path, or nothing when cancelled.
std::optional<std::string> chooseOpenPicture();
// The text after the last "." of the path; empty when there is none.
std::string pictureExtension(const std::string& path);
// Decodes by extension: "jpg", "jpeg", "JPG", "JPEG" as JPEG, "png", "PNG" as PNG (rows
// bottom-up); any other spelling fails. A picture wider than a texture is refused from its
// header (a packed picture is never wider than its widest texture). The buffer's capacity
// holds the picture's power-of-two square in RGBA, so that it can become a texture in place
// (layOutAsTexture).
DecodeResult decodePicture(const std::string& path);
// The same on the bytes of a file already read; `name` gives the extension and labels the
// error.
DecodeResult decodePictureBytes(std::span<const std::uint8_t> bytes, const std::string& name);
// JPEG decoding (rows bottom-up, 8-bit pictures one byte per pixel).
DecodeResult decodePlatformImage(const std::string& path);
// PNG decoding to RGBA; optionally padded to powers of two and with the rows reversed.
DecodeResult decodePng(const std::string& path, bool padToPowerOfTwo, bool flipRows);
// The same decoders on bytes already in memory; `name` only labels the error.
DecodeResult decodeJpegBytes(std::span<const std::uint8_t> bytes, const std::string& name);
DecodeResult decodePngBytes(std::span<const std::uint8_t> bytes, bool padToPowerOfTwo,
                            bool flipRows, const std::string& name);

// How the program's PNG files are compressed. The program always uses libdeflate; LodePNG's
// own encoder (what the program used before, several times slower) stays so that the
// benchmarks can measure the two side by side.
enum class PngCompressor { Libdeflate, LodePng };
void setPngCompressor(PngCompressor compressor);
// Writes an RGBA top-down buffer as a PNG file, replacing the old file only once the new one
// is complete. Returns false when it could not be written (the old file is then untouched).
bool writePictureFile(const std::string& path, int width, int height, const std::uint8_t* pixels);
// Writes an RGBA buffer as an 8-bit RGBA PNG, buffer row 0 as the top row, atomically.
bool savePng(const std::string& path, const std::uint8_t* pixels, int width, int height);
