#pragma once
// Arbitrary bytes as a decoded packed picture, the way the PNG decoder hands one to the packed
// picture readers: the first two bytes give the width (little-endian, 1..4096 pixels), the
// rest are RGBA rows with packed row 0 first; a last row that is not whole is left out.

#include "gfx/PictureFiles.h"

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kFuzzedPictureHeaderBytes = 2;

inline DecodedPicture fuzzedPicture(const std::uint8_t* data, std::size_t size) {
    constexpr int kMaxWidth = 4096;
    DecodedPicture picture;
    if (size < kFuzzedPictureHeaderBytes) {
        return picture;
    }
    picture.width = 1 + (data[0] | data[1] << 8) % kMaxWidth;
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
    const std::size_t rows = (size - kFuzzedPictureHeaderBytes) / rowBytes;
    picture.height = static_cast<int>(rows);
    picture.pixels.assign(data + kFuzzedPictureHeaderBytes,
                          data + kFuzzedPictureHeaderBytes + rowBytes * rows);
    return picture;
}
