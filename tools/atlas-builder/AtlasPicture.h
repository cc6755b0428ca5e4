#pragma once
// One picture on its way into an atlas: rendered at both resolutions, then placed.

#include "RgbaImage.h"

#include <array>
#include <optional>
#include <string>

struct AtlasPicture {
    std::string name;                      // for the icon list, or a label for messages
    int line = 0;                          // the manifest line it comes from
    int width = 0;                         // low-res pixels
    int height = 0;                        // low-res pixels
    RgbaImage low;                         // width x height
    RgbaImage high;                        // 2 width x 2 height
    std::optional<std::array<int, 2>> pin; // fixed top-left corner, low-res pixels
    int x = 0;                             // placed top-left corner, low-res pixels
    int y = 0;
};
