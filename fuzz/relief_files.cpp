// Feeds arbitrary bytes to the reader of a sculpture's relief file. A file it accepts holds a
// grid of the size its header gives, every height within -1..1 and a threshold (if any) within
// 0..1, and writes back to the same grid and threshold.

#include "sculpt/ReliefFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReliefGrid grid;
    std::string error;
    if (!decodeRelief({data, size}, grid, error)) {
        if (error.empty() || !grid.heights.empty()) {
            std::abort();
        }
        return 0;
    }
    if (grid.heights.size() != static_cast<std::size_t>(grid.width) * grid.height) {
        std::abort();
    }
    for (const float h : grid.heights) {
        if (!std::isfinite(h) || h < -1.0f || h > 1.0f) {
            std::abort();
        }
    }
    if (grid.threshold && !(*grid.threshold >= 0.0f && *grid.threshold <= 1.0f)) {
        std::abort();
    }
    ReliefGrid again;
    if (!decodeRelief(encodeRelief(grid), again, error) || again.heights != grid.heights ||
        again.threshold.value_or(1.0f) != grid.threshold.value_or(1.0f)) {
        std::abort();
    }
    return 0;
}
