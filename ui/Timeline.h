#pragma once
// A timed animation: page slides, camera flights, tiles that grow or shrink. It is started with
// a duration and advanced by each frame's time; its progress runs from 0 to 1 and it ends in the
// frame in which the progress reaches 1, where the caller runs what follows the animation.

#include "ui/Easing.h"

class Timeline {
public:
    // Starts again from 0 (also while running).
    void start(float seconds) {
        duration = seconds;
        elapsed = 0.0f;
        running = true;
    }
    // Advances a running timeline by dt seconds; true only in the frame in which it ends, when it
    // stops running. A stopped timeline stays where it is.
    bool advance(float dt) {
        if (!running) {
            return false;
        }
        elapsed += dt;
        if (elapsed < duration) {
            return false;
        }
        running = false;
        return true;
    }
    // Leaves the animation where it is, without its end.
    void stop() { running = false; }
    // 0..1, linear: camera flights and tile moves.
    float progress() const { return linearProgress(elapsed, duration); }
    // 0..1, easing in and out (3p^2 - 2p^3): page slides.
    float eased() const { return easedProgress(elapsed, duration); }

    bool running = false;
    float elapsed = 0.0f;  // seconds since the start
    float duration = 0.0f; // seconds
};
