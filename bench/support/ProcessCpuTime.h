#pragma once
// CPU time of the whole process, every thread, user and system: the software renderer does most
// of its work on threads of its own, which a benchmark's per-thread CPU time does not see.

#include <benchmark/benchmark.h>

// Seconds of CPU the process has used so far.
double processCpuSeconds();

// Reports the process CPU time per iteration spent between construction and the end of the
// benchmark's loop as the counter "process_cpu_ms".
class ProcessCpuCounter {
public:
    explicit ProcessCpuCounter(benchmark::State& state);
    ~ProcessCpuCounter();
    ProcessCpuCounter(const ProcessCpuCounter&) = delete;
    ProcessCpuCounter& operator=(const ProcessCpuCounter&) = delete;

private:
    benchmark::State& state;
    double start = 0.0; // seconds
};
