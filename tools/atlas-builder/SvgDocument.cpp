/*
 * Loads an SVG through SvgFile and draws it onto a temporary cairo surface, whose pixels are then
 * copied into an RgbaImage. open() must succeed before render(), which sizes its output from the
 * width and height read there.
 */
#include "SvgDocument.h"

#include "CairoPixels.h"

#include <cairo.h>

bool SvgDocument::open(const std::filesystem::path& path, std::string& error) {
    if (!file.open(path, error)) {
        error = path.string() + ": " + error;
        return false;
    }
    if (!file.wholePixelSize(kMaxSide, width, height)) {
        error = path.string() + ": the root width and height must be whole numbers of pixels (1.." +
                std::to_string(kMaxSide) + ")";
        return false;
    }
    return true;
}

bool SvgDocument::render(int scale, RgbaImage& image, std::string& error) const {
    image = RgbaImage(width * scale, height * scale);
    cairo_surface_t* surface = createPictureSurface(image.width, image.height);
    cairo_t* cairo = cairo_create(surface);
    const bool rendered = file.draw(cairo, 0.0, 0.0, image.width, image.height, {}, error);
    cairo_destroy(cairo);
    // When drawing fails, the image keeps its full size but stays transparent.
    if (rendered) {
        copyStraightRgba(surface, image.pixel(0, 0));
    }
    cairo_surface_destroy(surface);
    return rendered;
}
