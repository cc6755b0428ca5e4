#pragma once
// The largest packed track the tests and benchmarks write: a track over a 4096 x 4096 drawing
// (the largest picture a track holds) with every building it has room for, both players'
// vehicles chosen, and several vehicles, one of them with the fullest model a vehicle may have
// (driven, not standing as buildings, which would pass the track's drawing budget). Packed, it
// is about 4096 x 4300 pixels.

#include "projects/ProjectLists.h"

#include <cstdint>
#include <vector>

class GMapProject;
class G3DModelProject;

struct LargestPackedTrack {
    static constexpr int kPictureSide = 4096;
    static constexpr int kVehicleCount = 4;

    // Builds the track and its vehicles in Projects/ of the current base folder, with their
    // folders made but no files written; needs a GL context. The lists own everything.
    explicit LargestPackedTrack(ProjectLists& lists);

    GMapProject& track;
    std::vector<G3DModelProject*> vehicles; // in list order, as they are packed
};

// A width x height RGBA picture like a scanned drawing: paper with a faint grain, and thick
// strokes of felt pen in a few colours.
std::vector<std::uint8_t> scannedDrawing(int width, int height, int seed);
