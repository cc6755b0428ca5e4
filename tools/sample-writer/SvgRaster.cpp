#include "SvgRaster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>

namespace {

struct GObjectRelease {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};

std::string takeMessage(GError* error) {
    std::string message = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    return message;
}

} // namespace

RasterResult renderSvg(const std::string& path, int width, int height,
                       const std::string& elementId) {
    RasterResult result;
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, GObjectRelease> handle(
        rsvg_handle_new_from_file(path.c_str(), &error));
    if (!handle) {
        result.error = path + ": " + takeMessage(error);
        return result;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(surface);
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    const bool drawn =
        elementId.empty()
            ? rsvg_handle_render_document(handle.get(), cairo, &viewport, &error)
            : rsvg_handle_render_layer(handle.get(), cairo, elementId.c_str(), &viewport, &error);
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    if (!drawn) {
        result.error = path + ": " + takeMessage(error);
        cairo_surface_destroy(surface);
        return result;
    }
    // Cairo keeps premultiplied native-endian ARGB; the program wants straight RGBA bytes.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    result.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = row[x];
            const unsigned alpha = argb >> 24;
            std::uint8_t* out = &result.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            for (int c = 0; c < 3; ++c) {
                const unsigned premultiplied = (argb >> (16 - 8 * c)) & 0xFF;
                out[c] = static_cast<std::uint8_t>(
                    alpha == 0 ? 0 : (premultiplied * 255 + alpha / 2) / alpha);
            }
            out[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    cairo_surface_destroy(surface);
    return result;
}
