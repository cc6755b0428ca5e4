/*
 * Wraps one librsvg handle: open parses the file, and the size queries and draw then work on that
 * handle, which must therefore have been opened successfully. One size query accepts just whole
 * pixel sizes written on the root element, the other takes whatever size librsvg can work out.
 * Failures of loading and drawing come back as GLib errors and are turned into plain text.
 */
#include "SvgFile.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cctype>
#include <cmath>

namespace {

// GLib's message, without the trailing newline some messages carry; frees the error.
std::string takeMessage(GError* error) {
    // The text is copied before the error that holds it is freed; the caller's own pointer is
    // stale afterwards.
    std::string message = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back()))) {
        message.pop_back();
    }
    return message;
}

int wholePixels(const RsvgLength& length, int maxSide) {
    // 0 stands for refused: with maxSide 512, a width of 24 gives 24, while 24.5, 600 or 50% give
    // 0.
    if (length.unit != RSVG_UNIT_PX || length.length < 1 || length.length > maxSide ||
        std::floor(length.length) != length.length) {
        return 0;
    }
    return static_cast<int>(length.length);
}

// What the root element declares of its size.
struct RootDimensions {
    gboolean hasWidth = FALSE;
    gboolean hasHeight = FALSE;
    gboolean hasViewBox = FALSE;
    RsvgLength width{};
    RsvgLength height{};
    RsvgRectangle viewBox{};
};

RootDimensions rootDimensions(RsvgHandle* handle) {
    RootDimensions root;
    rsvg_handle_get_intrinsic_dimensions(handle, &root.hasWidth, &root.width, &root.hasHeight,
                                         &root.height, &root.hasViewBox, &root.viewBox);
    return root;
}

} // namespace

SvgFile::~SvgFile() {
    if (handle != nullptr) {
        g_object_unref(handle);
    }
}

bool SvgFile::open(const std::filesystem::path& path, std::string& error) {
    GError* loadError = nullptr;
    handle = rsvg_handle_new_from_file(path.c_str(), &loadError);
    if (handle == nullptr) {
        error = takeMessage(loadError);
        return false;
    }
    return true;
}

bool SvgFile::wholePixelSize(int maxSide, int& width, int& height) const {
    const RootDimensions root = rootDimensions(handle);
    width = root.hasWidth ? wholePixels(root.width, maxSide) : 0;
    height = root.hasHeight ? wholePixels(root.height, maxSide) : 0;
    return width > 0 && height > 0;
}

bool SvgFile::intrinsicSize(double& width, double& height) const {
    gdouble pixelWidth = 0;
    gdouble pixelHeight = 0;
    // librsvg answers false here when the size cannot be turned into pixels on its own, as with
    // percentages; the viewBox then still gives the proportions.
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &pixelWidth, &pixelHeight)) {
        width = pixelWidth;
        height = pixelHeight;
        return true;
    }
    const RootDimensions root = rootDimensions(handle);
    width = root.viewBox.width;
    height = root.viewBox.height;
    return root.hasViewBox;
}

bool SvgFile::draw(cairo_t* cairo, double x, double y, double boxWidth, double boxHeight,
                   const std::string& elementId, std::string& error) const {
    const RsvgRectangle viewport{x, y, boxWidth, boxHeight};
    GError* renderError = nullptr;
    // The caller's transform and clip are put back whether or not the drawing worked.
    cairo_save(cairo);
    const bool drawn =
        elementId.empty()
            ? rsvg_handle_render_document(handle, cairo, &viewport, &renderError)
            : rsvg_handle_render_layer(handle, cairo, elementId.c_str(), &viewport, &renderError);
    cairo_restore(cairo);
    if (!drawn) {
        error = takeMessage(renderError);
    }
    return drawn;
}
