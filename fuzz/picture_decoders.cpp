// Feeds arbitrary bytes to the PNG and JPEG decoders that read the user's pictures, and lays
// what the picture pages' decoder accepts out as a track's texture.

#include "gfx/PictureFiles.h"
#include "gfx/TexturePixels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    // The first byte chooses the decoder and its options, so one corpus serves all of them.
    if (size == 0) {
        return 0;
    }
    const std::uint8_t choice = data[0];
    const std::span<const std::uint8_t> rest = bytes.subspan(1);
    if (choice & 8) {
        DecodeResult result = decodePictureBytes(rest, (choice & 1) ? "fuzz.jpg" : "fuzz.png");
        if (result.picture) {
            DecodedPicture& picture = *result.picture;
            const int side = nextPowerOfTwo(std::max(picture.width, picture.height));
            const int left = (side - picture.width) / 2;
            const int top = (side - picture.height) / 2;
            if (side <= kMaxTextureSide) {
                layOutAsTexture(std::move(picture), side, side, left, top);
            }
        }
    } else if (choice & 1) {
        decodeJpegBytes(rest, "fuzz");
    } else {
        decodePngBytes(rest, (choice & 2) != 0, (choice & 4) != 0, "fuzz");
    }
    return 0;
}
