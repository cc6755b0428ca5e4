#pragma once
// The large picture areas reserved at start-up for reading a track's landscape back from the
// card and for making its thumbnail. They are reserved, not touched, so they cost no memory
// until a save uses them.

#include <cstddef>
#include <cstdint>
#include <memory>

struct PictureScratch {
    static constexpr std::size_t kReadBackBytes = 268435456; // 4096 x 4096 RGBA
    static constexpr std::size_t kThumbnailBytes = 1048576;  // 512 x 512 RGBA

    PictureScratch();

    std::unique_ptr<std::uint8_t[]> readBack;  // landscape read-back area
    int readBackSide = 4096;                   // side of the read-back picture in pixels
    std::unique_ptr<std::uint8_t[]> thumbnail; // 512 x 512 RGBA thumbnail area
};

PictureScratch& pictureScratch();
