#include "SvgDocument.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

namespace {

// A root length that is a whole number of pixels, or 0.
int wholePixels(const RsvgLength& length) {
    if (length.unit != RSVG_UNIT_PX || length.length < 1 || length.length > SvgDocument::kMaxSide ||
        std::floor(length.length) != length.length) {
        return 0;
    }
    return static_cast<int>(length.length);
}

std::string takeMessage(GError* error) {
    std::string message = error != nullptr ? error->message : "unknown error";
    if (error != nullptr) {
        g_error_free(error);
    }
    return message;
}

} // namespace

SvgDocument::~SvgDocument() {
    if (handle != nullptr) {
        g_object_unref(handle);
    }
}

bool SvgDocument::open(const std::filesystem::path& path, std::string& error) {
    GError* loadError = nullptr;
    handle = rsvg_handle_new_from_file(path.c_str(), &loadError);
    if (handle == nullptr) {
        error = path.string() + ": " + takeMessage(loadError);
        return false;
    }
    gboolean hasWidth = FALSE;
    gboolean hasHeight = FALSE;
    gboolean hasViewBox = FALSE;
    RsvgLength rootWidth{};
    RsvgLength rootHeight{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &rootWidth, &hasHeight, &rootHeight,
                                         &hasViewBox, &viewBox);
    width = wholePixels(rootWidth);
    height = wholePixels(rootHeight);
    if (width == 0 || height == 0) {
        error = path.string() + ": the root width and height must be whole numbers of pixels (1.." +
                std::to_string(kMaxSide) + ")";
        return false;
    }
    return true;
}

bool SvgDocument::render(int scale, RgbaImage& image, std::string& error) const {
    image = RgbaImage(width * scale, height * scale);
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_t* cairo = cairo_create(surface);
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(image.width),
                                 static_cast<double>(image.height)};
    GError* renderError = nullptr;
    const bool rendered = rsvg_handle_render_document(handle, cairo, &viewport, &renderError);
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    if (rendered) {
        // Cairo keeps premultiplied alpha in native-endian 32-bit words.
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < image.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            for (int x = 0; x < image.width; ++x) {
                const std::uint32_t word = row[x];
                const unsigned alpha = word >> 24;
                std::uint8_t* pixel = image.pixel(x, y);
                for (int channel = 0; channel < 3; ++channel) {
                    const unsigned premultiplied = (word >> (16 - 8 * channel)) & 0xFF;
                    const unsigned straight =
                        alpha == 0 ? 0 : (premultiplied * 255 + alpha / 2) / alpha;
                    pixel[channel] = static_cast<std::uint8_t>(std::min(straight, 255u));
                }
                pixel[3] = static_cast<std::uint8_t>(alpha);
            }
        }
    } else {
        error = takeMessage(renderError);
    }
    cairo_surface_destroy(surface);
    return rendered;
}
