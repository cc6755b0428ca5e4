// Feeds arbitrary pixels to the reader of packed track pictures, as the PNG decoder would hand
// them over (FuzzedPicture.h). Only the checking read runs: nothing is made, uploaded or
// written.

#include "fuzz/FuzzedPicture.h"
#include "track/GMapProject.h"
#include "track/PackedTrack.h"

#include <cstddef>
#include <cstdint>

namespace {

bool wholePicture(const TextureRecord& picture) {
    return picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height * 4;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const DecodedPicture packed = fuzzedPicture(data, size);
    if (packed.height == 0) {
        return 0;
    }

    // The defaults older streams keep come from a track; one serves every input.
    static const GMapProject track;
    PackedTrack contents(track);
    if (!track.parsePackedPicture(packed, contents)) {
        return 0;
    }
    // What was taken is whole, and never more than the packed picture held.
    std::size_t copied = contents.picture.pixels.size();
    for (const PackedTrack::Vehicle& vehicle : contents.vehicles) {
        copied += vehicle.picture.pixels.size();
        if (!wholePicture(vehicle.picture)) {
            __builtin_trap();
        }
    }
    if (!wholePicture(contents.picture) || copied > packed.pixels.size()) {
        __builtin_trap();
    }
    return 0;
}
