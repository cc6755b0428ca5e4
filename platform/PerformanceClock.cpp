/*
 * Turns differences of SDL's performance counter into seconds, each reading starting the next
 * interval; a counter frequency of zero selects the fixed frame time instead.
 */
#include "platform/PerformanceClock.h"

#include <SDL.h>

PerformanceClock::PerformanceClock() {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    if (frequency != 0) {
        ticksPerMillisecond = static_cast<float>(frequency) / 1000.0f;
        lastCount = SDL_GetPerformanceCounter();
        available = true;
    }
}

double PerformanceClock::secondsSinceLast() {
    if (!available) {
        return kFallbackFrameSeconds;
    }
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // With 1,000,000 ticks a second, 16,000 ticks are 16 milliseconds, giving 0.016.
    const double seconds = static_cast<double>(now - lastCount) / ticksPerMillisecond / 1000.0;
    lastCount = now;
    return seconds;
}

void sleepMilliseconds(int milliseconds) {
    SDL_Delay(static_cast<Uint32>(milliseconds));
}
