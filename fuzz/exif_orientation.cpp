// Feeds arbitrary bytes to the reader of a JPEG's EXIF orientation, and turns a small picture by
// whatever orientation it finds.

#include "gfx/ExifOrientation.h"
#include "gfx/PictureFiles.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int orientation = jpegOrientation({data, size});
    if (orientation < 1 || orientation > 8) {
        __builtin_trap();
    }
    DecodedPicture picture{3, 2, 1, {1, 2, 3, 4, 5, 6}};
    turnUpright(picture, orientation);
    if (picture.width * picture.height != 6 || picture.pixels.size() != 6) {
        __builtin_trap();
    }
    return 0;
}
