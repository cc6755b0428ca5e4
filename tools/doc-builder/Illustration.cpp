#include "Illustration.h"

#include <cctype>
#include <cmath>

namespace {

// Pictures more extreme than this are almost surely a mistake in their size.
constexpr double kMaxAspect = 20;

std::string takeMessage(GError* error) {
    std::string message = error != nullptr ? error->message : "unknown error";
    if (error != nullptr) {
        g_error_free(error);
    }
    while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back()))) {
        message.pop_back();
    }
    return message;
}

} // namespace

Illustration::~Illustration() {
    if (handle != nullptr) {
        g_object_unref(handle);
    }
}

bool Illustration::open(const std::filesystem::path& path, std::string& error) {
    name = path.filename().string();
    GError* loadError = nullptr;
    handle = rsvg_handle_new_from_file(path.c_str(), &loadError);
    if (handle == nullptr) {
        error = "cannot read the picture " + name + ": " + takeMessage(loadError);
        return false;
    }
    gdouble pixelWidth = 0;
    gdouble pixelHeight = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &pixelWidth, &pixelHeight)) {
        width = pixelWidth;
        height = pixelHeight;
    } else {
        gboolean hasWidth = FALSE;
        gboolean hasHeight = FALSE;
        gboolean hasViewBox = FALSE;
        RsvgLength rootWidth{};
        RsvgLength rootHeight{};
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &rootWidth, &hasHeight, &rootHeight,
                                             &hasViewBox, &viewBox);
        if (hasViewBox) {
            width = viewBox.width;
            height = viewBox.height;
        }
    }
    const bool usable = std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0 &&
                        width / height <= kMaxAspect && height / width <= kMaxAspect;
    if (!usable) {
        error = "the picture " + name +
                " needs a width and height (or a viewBox) of a sensible "
                "shape";
        return false;
    }
    return true;
}

bool Illustration::draw(cairo_t* cairo, double x, double y, double boxWidth, double boxHeight,
                        std::string& error) const {
    const RsvgRectangle viewport{x, y, boxWidth, boxHeight};
    GError* renderError = nullptr;
    cairo_save(cairo);
    const bool drawn = rsvg_handle_render_document(handle, cairo, &viewport, &renderError);
    cairo_restore(cairo);
    if (!drawn) {
        error = "cannot draw the picture " + name + ": " + takeMessage(renderError);
        return false;
    }
    return true;
}
