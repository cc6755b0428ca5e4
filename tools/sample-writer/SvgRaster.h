#pragma once
// Renders an SVG drawing (or one element of it) into an RGBA picture, top row first.

#include <cstdint>
#include <string>
#include <vector>

struct RasterResult {
    std::vector<std::uint8_t> pixels; // width x height RGBA, empty on failure
    std::string error;
};

// The whole drawing scaled to width x height; with an element id ("#road") only that element,
// in its place, on a transparent background.
RasterResult renderSvg(const std::string& path, int width, int height,
                       const std::string& elementId = {});
