#pragma once
// Half a vehicle model made from a drawing the way a careful child would make it: the outline
// of the drawn shape, simplified to a few dozen points, cut into triangles, refined once, and
// given depth that grows from nothing at the outline to the most in the middle of the shape.
//
// Coordinates are model space: x from -0.5 (left edge of the drawing) to 0.5, y from -a to a
// with a = height / (2 x width), z >= 0.

#include "gfx/Vec3.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct OutlineMesh {
    std::vector<Vec3> vertices;
    std::vector<std::array<int, 3>> triangles;
    std::string error; // why no mesh was made
};

// `rgba` is width x height, top row first; white paper is what is not drawn. `halfDepth` is the
// depth of the stored half at the thickest part of the shape.
OutlineMesh buildOutlineMesh(const std::vector<std::uint8_t>& rgba, int width, int height,
                             float halfDepth);
