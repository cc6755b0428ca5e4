/*
 * Reads the process's CPU clock and turns the difference over a benchmark's lifetime into a
 * per-iteration counter.
 */
#include "support/ProcessCpuTime.h"

#include <sys/resource.h>

namespace {

double seconds(const timeval& t) {
    constexpr double kMicroseconds = 1.0e-6;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * kMicroseconds;
}

} // namespace

double processCpuSeconds() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) {
        return 0.0;
    }
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

ProcessCpuCounter::ProcessCpuCounter(benchmark::State& benchmarkState)
    : state(benchmarkState), start(processCpuSeconds()) {}

// The state must outlive this object, which writes to it here: 0.5 s over 100 iterations gives 5
// ms, and no iterations gives 0.
ProcessCpuCounter::~ProcessCpuCounter() {
    constexpr double kMilliseconds = 1000.0;
    const double spent = processCpuSeconds() - start;
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["process_cpu_ms"] = iterations > 0.0 ? spent * kMilliseconds / iterations : 0.0;
}
