/*
 * Wraps one SVG file with its name and proportions, and puts that name into the messages from the
 * SVG reader. Drawing and the aspect ratio depend on a successful open, which loads the picture
 * and makes sure that both sides are positive.
 */
#include "Illustration.h"

#include <cmath>

namespace {

// Pictures more extreme than this are almost surely a mistake in their size.
constexpr double kMaxAspect = 20;

} // namespace

bool Illustration::open(const std::filesystem::path& path, std::string& error) {
    name = path.filename().string();
    std::string reason;
    if (!file.open(path, reason)) {
        error = "cannot read the picture " + name + ": " + reason;
        return false;
    }
    const bool sized = file.intrinsicSize(width, height);
    // A 400 by 20 picture has ratio 20 and passes; 420 by 20 is refused, and so is 20 by 420
    // through the second quotient.
    const bool usable = sized && std::isfinite(width) && std::isfinite(height) && width > 0 &&
                        height > 0 && width / height <= kMaxAspect && height / width <= kMaxAspect;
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
    std::string reason;
    if (!file.draw(cairo, x, y, boxWidth, boxHeight, {}, reason)) {
        error = "cannot draw the picture " + name + ": " + reason;
        return false;
    }
    return true;
}
