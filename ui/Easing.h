#pragma once
// The progress of the program's timed animations: elapsed time over duration, clamped to 1.
// Page slides ease in and out (3p^2 - 2p^3); camera and tile moves run linearly.

#include <algorithm>

inline float linearProgress(float elapsed, float duration) {
    if (duration <= 0.0f) {
        return 1.0f;
    }
    return std::clamp(elapsed / duration, 0.0f, 1.0f);
}

inline float easedProgress(float elapsed, float duration) {
    const float p = linearProgress(elapsed, duration);
    return p * p * (3.0f - 2.0f * p);
}
