#pragma once
// The file that keeps a sculpture's relief beside its metaData.mdt, so that the heights a child
// pushed and pulled survive a restart.
//
// Layout, little-endian:
//   0  "QRLF"
//   4  uint32 version (2)
//   8  int32  width of the height grid (a power of two, 1..kMaxSide)
//   12 int32  height of the height grid (likewise)
//   16 float32 the silhouette's threshold, within 0..1: the cut-out is the child's work too
//   20 uint32 byte count of the payload that follows
//   24 uint32 CRC-32 of the payload
//   28 payload: the heights as float32, row-major, deflate-compressed
// The file is exactly header plus payload; every height is finite and within -1..1. Version 1
// files, written before the threshold was kept, lack the threshold field and are read too.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct ReliefGrid {
    static constexpr int kMaxSide = 4096;
    int width = 0;
    int height = 0;
    std::vector<float> heights;     // width x height
    std::optional<float> threshold; // none in a version 1 file
};

std::vector<std::uint8_t> encodeRelief(const ReliefGrid& grid);
// False, with `grid` untouched and a reason in `error`, when the bytes are not a whole, sound
// relief file.
bool decodeRelief(std::span<const std::uint8_t> bytes, ReliefGrid& grid, std::string& error);
