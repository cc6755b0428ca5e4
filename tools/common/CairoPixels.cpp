/*
 * Creates cairo's in-memory ARGB32 surfaces and converts what was drawn on them into plain RGBA
 * bytes. The converter relies on the format the creator chooses, so a surface of another format
 * would be misread. The caller owns both the surface and the output buffer.
 */
#include "CairoPixels.h"

#include <cairo.h>

#include <algorithm>
#include <cstddef>

cairo_surface_t* createPictureSurface(int width, int height) {
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

void copyStraightRgba(cairo_surface_t* surface, std::uint8_t* rgba) {
    // Pending drawing must reach memory before the bytes are read.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    for (int y = 0; y < height; ++y) {
        // Each pixel is one native-endian word: alpha in the top byte, then red, green, blue.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t word = row[x];
            const unsigned alpha = word >> 24;
            std::uint8_t* out = rgba + (static_cast<std::size_t>(y) * width + x) * 4;
            for (int channel = 0; channel < 3; ++channel) {
                const unsigned premultiplied = (word >> (16 - 8 * channel)) & 0xFF;
                // Half of alpha is added so that the division rounds to nearest: alpha 128 with a
                // stored 64 gives (16320 + 64) / 128 = 128.
                const unsigned straight =
                    alpha == 0 ? 0 : (premultiplied * 255 + alpha / 2) / alpha;
                out[channel] = static_cast<std::uint8_t>(std::min(straight, 255u));
            }
            out[3] = static_cast<std::uint8_t>(alpha);
        }
    }
}
