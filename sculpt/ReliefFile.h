#pragma once
// The file that keeps a sculpture's relief beside its metaData.mdt, so that the heights a child
// pushed and pulled survive a restart.
//
// Layout, little-endian:
//   0  "QRLF"
//   4  uint32 version (1)
//   8  int32  width of the height grid (a power of two, 1..kMaxSide)
//   12 int32  height of the height grid (likewise)
//   16 uint32 byte count of the payload that follows
//   20 uint32 CRC-32 of the payload
//   24 payload: the heights as float32, row-major, deflate-compressed
// The file is exactly header plus payload; every height is finite and within -1..1.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct ReliefGrid {
    static constexpr int kMaxSide = 4096;
    int width = 0;
    int height = 0;
    std::vector<float> heights; // width x height
};

std::vector<std::uint8_t> encodeRelief(const ReliefGrid& grid);
// False, with `grid` untouched and a reason in `error`, when the bytes are not a whole, sound
// relief file.
bool decodeRelief(std::span<const std::uint8_t> bytes, ReliefGrid& grid, std::string& error);
