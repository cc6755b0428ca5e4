// Feeds arbitrary pixels to the reader of packed vehicle pictures (competition entries), as the
// PNG decoder would hand them over (FuzzedPicture.h). Only the checking read runs: the project
// and the graphics card are left alone.

#include "fuzz/FuzzedPicture.h"
#include "projects/TextureRecord.h"
#include "vehicle/G3DModelProject.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const DecodedPicture packed = fuzzedPicture(data, size);
    if (packed.height == 0) {
        return 0;
    }

    // The values older streams keep come from a project; one serves every input.
    static const G3DModelProject vehicle;
    VehicleBody body;
    TextureRecord drawing;
    if (!vehicle.parseProjectPicture(packed, body, drawing)) {
        return 0;
    }
    // The mesh taken is consistent: every triangle names a vertex that exists.
    for (const VehicleBody::Group& group : body.groups) {
        for (const std::uint16_t index : group.indices) {
            if (index >= body.vertexCount) {
                __builtin_trap();
            }
        }
    }
    if (drawing.pixels.size() != static_cast<std::size_t>(drawing.width) * drawing.height * 4 ||
        drawing.pixels.size() > packed.pixels.size()) {
        __builtin_trap();
    }
    return 0;
}
