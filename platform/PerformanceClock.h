#pragma once
// Measures the time between frames with the system's performance counter.

#include <cstdint>

class PerformanceClock {
public:
    // Used for every frame when there is no performance counter.
    static constexpr double kFallbackFrameSeconds = 0.01666666753590107;

    PerformanceClock();
    // Seconds since the previous call (or since construction).
    double secondsSinceLast();

private:
    bool available = false;
    std::uint64_t lastCount = 0;
    double ticksPerMillisecond = 0.0;
};

// Sleeps the calling thread.
void sleepMilliseconds(int milliseconds);
