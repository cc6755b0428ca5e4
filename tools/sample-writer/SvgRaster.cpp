/*
 * Draws an SVG through cairo onto an in-memory surface and returns its pixels as straight RGBA; a
 * failed open or draw returns the reason, prefixed with the path.
 */
#include "SvgRaster.h"

#include "CairoPixels.h"
#include "SvgFile.h"

#include <cairo.h>

RasterResult renderSvg(const std::string& path, int width, int height,
                       const std::string& elementId) {
    RasterResult result;
    SvgFile file;
    if (!file.open(path, result.error)) {
        result.error = path + ": " + result.error;
        return result;
    }
    cairo_surface_t* surface = createPictureSurface(width, height);
    cairo_t* cairo = cairo_create(surface);
    const bool drawn = file.draw(cairo, 0.0, 0.0, width, height, elementId, result.error);
    if (!drawn) {
        result.error = path + ": " + result.error;
    }
    cairo_destroy(cairo);
    // Sized only after a successful draw, so failure leaves pixels empty.
    if (drawn) {
        result.pixels.resize(static_cast<std::size_t>(width) * height * 4);
        copyStraightRgba(surface, result.pixels.data());
    }
    cairo_surface_destroy(surface);
    return result;
}
