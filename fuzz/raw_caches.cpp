// Feeds arbitrary bytes to the reader of the atlases' raw picture caches. The first two bytes
// choose the size the atlas's PNG header claims (powers of two up to 256 a side); the rest is
// the cache file.

#include "ui/RawImageCache.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const int width = 1 << (data[0] % 9);
    const int height = 1 << (data[1] % 9);
    std::vector<std::uint8_t> pixels;
    if (parseRawCache(std::span<const std::uint8_t>(data + 2, size - 2), width, height, pixels) &&
        pixels.size() != static_cast<std::size_t>(width) * height * 4) {
        __builtin_trap(); // a cache taken must hold the whole picture
    }
    return 0;
}
