/*
 * Keeps the countdown's clock; a long frame from 2.9 s to 4.2 s still reports "GO" while ending
 * the countdown.
 */
#include "race/RaceCountdown.h"

#include <algorithm>

bool RaceCountdown::advance(float dt) {
    if (!running) {
        return false;
    }
    const bool wasBeforeGo = timer < kGoSeconds;
    timer += dt;
    if (timer >= kEndSeconds) {
        running = false;
    }
    return wasBeforeGo && timer >= kGoSeconds;
}

int RaceCountdown::currentStep() const {
    return std::clamp(static_cast<int>(timer), 0, kSteps - 1);
}
