#include "race/CraftDials.h"

#include <algorithm>
#include <cmath>
#include <numbers>

float HeightBar::heightAt(float y) const {
    const float span = bottom - top - 2.0f * kMargin;
    const float u = span > 0.0f ? std::clamp((y - top - kMargin) / span, 0.0f, 1.0f) : 0.0f;
    // Exactly the end values at the bar's ends.
    return std::lerp(kHeightAtTop, kHeightAtBottom, u);
}

float HeightBar::yOf(float height) const {
    const float span = bottom - top - 2.0f * kMargin;
    return top + kMargin + (height - kHeightAtTop) / (kHeightAtBottom - kHeightAtTop) * span;
}

DialReading ViewDial::readingAt(float x, float y) const {
    // Up and left of the centre are positive.
    const float dx = centreX - x;
    const float dy = centreY - y;
    const float range = maxRadius - minRadius;
    float elevation = std::atan2(dy, dx);
    float fraction = 0.0f;
    if (x < centreX && y < centreY) {
        // In the quarter circle: the angle and the distance from the centre.
        fraction = (std::hypot(dx, dy) - minRadius) / range;
    } else if (x < centreX) {
        // Below the centre's level: level, as far out as the point lies to the left.
        fraction = (centreX - minRadius - x) / range;
    } else if (y < centreY) {
        // Right of the centre: straight down, as far out as the point lies above.
        fraction = (centreY - minRadius - y) / range;
    } else {
        // Below and right of the centre: the nearest distance.
        elevation = std::numbers::pi_v<float> / 2.0f - std::atan2(-dy, -dx);
    }
    if (!(range > 0.0f)) {
        fraction = 0.0f;
    }
    DialReading reading;
    reading.distance = std::clamp(kMinDistance + (kMaxDistance - kMinDistance) * fraction,
                                  kMinDistance, kMaxDistance);
    reading.elevation = std::clamp(elevation, kMinElevation, kMaxElevation);
    return reading;
}

float ViewDial::radiusOf(float distance) const {
    return minRadius +
           (distance - kMinDistance) / (kMaxDistance - kMinDistance) * (maxRadius - minRadius);
}
