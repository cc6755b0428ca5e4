// Draws the program's desktop icon from its SVG at one size, as the PNG the desktop's icon
// theme wants (hicolor/<size>x<size>/apps/).
//
// Usage: icon-renderer ICON.svg SIZE OUTPUT.png

#include "CairoPixels.h"
#include "SvgFile.h"

#include <cairo.h>
#include <lodepng.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The sizes icon themes use, up to the largest a desktop asks for.
constexpr int kSmallestSide = 16;
constexpr int kLargestSide = 1024;

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: icon-renderer ICON.svg SIZE OUTPUT.png\n");
        return 2;
    }
    int side = 0;
    const char* sizeEnd = argv[2] + std::strlen(argv[2]);
    const auto [stop, error] = std::from_chars(argv[2], sizeEnd, side);
    if (error != std::errc() || stop != sizeEnd || side < kSmallestSide || side > kLargestSide) {
        std::fprintf(stderr, "icon-renderer: SIZE must be a whole number from %d to %d\n",
                     kSmallestSide, kLargestSide);
        return 2;
    }

    SvgFile svg;
    std::string why;
    if (!svg.open(argv[1], why)) {
        std::fprintf(stderr, "icon-renderer: %s: %s\n", argv[1], why.c_str());
        return 1;
    }
    cairo_surface_t* surface = createPictureSurface(side, side);
    cairo_t* cairo = cairo_create(surface);
    const bool drawn = svg.draw(cairo, 0, 0, side, side, {}, why);
    cairo_destroy(cairo);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4);
    copyStraightRgba(surface, rgba.data());
    cairo_surface_destroy(surface);
    if (!drawn) {
        std::fprintf(stderr, "icon-renderer: %s: %s\n", argv[1], why.c_str());
        return 1;
    }
    if (lodepng_encode32_file(argv[3], rgba.data(), static_cast<unsigned>(side),
                              static_cast<unsigned>(side)) != 0) {
        std::fprintf(stderr, "icon-renderer: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
