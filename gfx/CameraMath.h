#pragma once
// Small rules the cameras share: turning rates steered by a pair of keys, angles and positions
// brought back into their range, and points on an orbit.

#include "gfx/Vec3.h"

#include <algorithm>
#include <cmath>
#include <numbers>

inline constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A rate steered by two keys: held alone, `increase` raises it and `decrease` lowers it by
// acceleration x seconds, within +-maxRate; with both or neither held it returns towards 0 by
// damping x seconds and stops at exactly 0.
inline float steerRate(float rate, bool decrease, bool increase, float acceleration, float damping,
                       float maxRate, float seconds) {
    if (decrease != increase) {
        const float change = acceleration * seconds;
        return increase ? std::min(rate + change, maxRate) : std::max(rate - change, -maxRate);
    }
    const float change = damping * seconds;
    return rate > 0.0f ? std::max(rate - change, 0.0f) : std::min(rate + change, 0.0f);
}

// The angle brought into [0, 2 pi).
inline float wrapAngle(float angle) {
    const float wrapped = angle - kTwoPi * std::floor(angle / kTwoPi);
    return wrapped < kTwoPi ? wrapped : 0.0f;
}

// The fractional part of v, always in [0, 1) (a tiny negative v would otherwise round to 1).
inline float fractionalPart(float v) {
    const float fraction = v - std::floor(v);
    return fraction < 1.0f ? fraction : 0.0f;
}

// The offset of a camera at `distance` from what it looks at, turned by yaw about the vertical
// axis and raised by pitch.
inline Vec3 orbitOffset(float yaw, float pitch, float distance) {
    const float c = scalar::cosf(pitch);
    return Vec3{c * scalar::sinf(yaw), scalar::sinf(pitch), c * scalar::cosf(yaw)} * distance;
}
