// Feeds arbitrary bytes to the readers of project streams: a track's and a vehicle's
// metaData.mdt and a lone height grid.

#include "projects/ProjectStream.h"
#include "track/GHeightGrid.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte chooses the reader, so one corpus serves all of them.
    if (size == 0) {
        return 0;
    }
    ProjectStream stream;
    if (!stream.open(data + 1, size - 1)) {
        return 0;
    }
    switch (data[0] % 3) {
    case 0: {
        GMapProject track;
        track.readMetaData(stream);
        break;
    }
    case 1: {
        G3DModelProject vehicle;
        vehicle.readMetaData(stream);
        break;
    }
    default: {
        GHeightGrid grid(true);
        grid.read(stream);
        break;
    }
    }
    return 0;
}
