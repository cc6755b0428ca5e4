#pragma once
// The raw caches of atlas pictures, which spare start-up the PNG decoding: beside each
// N_light_hi.png lies N_light_hi.raw holding the same pixels undecoded.
//
// Raw cache format (little-endian, no padding):
//   offset 0  1 byte   bytes per pixel (4)
//   offset 1  2 bytes  width in pixels
//   offset 3  2 bytes  height in pixels
//   offset 5           width x height x 4 bytes, top row first, red, green, blue, alpha
//
// Rules:
//   - A cache is trusted only when its header agrees with its file size and with the size the
//     PNG's header gives, and it is not older than the PNG; otherwise it is made again.
//   - A cache that cannot be written (a read-only installation) is not an error: the picture
//     is then decoded from the PNG at every start.
//   - A cache is written atomically, so a reader never sees half of one.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

struct CachedPicture {
    int width = 0;                    // pixels
    int height = 0;                   // pixels
    std::vector<std::uint8_t> pixels; // width x height RGBA, top row first
};

// The picture of `png`, from the raw cache `raw` when that can be trusted, else decoded from
// the PNG (and the cache written). Atlas pictures must have power-of-two sides. False with a
// reason when there is no usable picture.
bool loadCachedPicture(const std::filesystem::path& png, const std::filesystem::path& raw,
                       CachedPicture& picture, std::string& error);

// Reads a raw cache that must hold a width x height picture; false when it does not.
bool readRawCache(const std::filesystem::path& raw, int width, int height,
                  std::vector<std::uint8_t>& pixels);
// The pixels of a raw cache file's bytes, which must hold a width x height picture exactly;
// false (and `pixels` untouched) when they do not.
bool parseRawCache(std::span<const std::uint8_t> file, int width, int height,
                   std::vector<std::uint8_t>& pixels);
// The bytes of a raw cache file; empty when the picture cannot be stored in one (a side of 0 or
// beyond 65535, or pixels that do not match the size).
std::vector<std::uint8_t> rawCacheBytes(int width, int height,
                                        const std::vector<std::uint8_t>& pixels);
// Writes a raw cache; false when it could not be written.
bool writeRawCache(const std::filesystem::path& raw, int width, int height,
                   const std::vector<std::uint8_t>& pixels);
