#pragma once
// One SVG icon: its size in low-resolution atlas units (the root width and height) and its
// rendering at any whole scale through librsvg and cairo.

#include "RgbaImage.h"
#include "SvgFile.h"

#include <filesystem>
#include <string>

class SvgDocument {
public:
    static constexpr int kMaxSide = 8192; // low-res units

    // Loads the file and reads its size; the root width and height must be whole numbers of
    // pixels. False with a reason otherwise.
    bool open(const std::filesystem::path& path, std::string& error);
    // The whole document scaled to scale x its size, straight RGBA.
    bool render(int scale, RgbaImage& image, std::string& error) const;

    int width = 0;  // low-res units
    int height = 0; // low-res units

private:
    SvgFile file;
};
