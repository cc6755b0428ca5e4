#pragma once
// The hidden window with its GL context that the drawing benchmarks run in: 1920 x 1080 window
// pixels with pixel doubling, so the logical screen is 960 x 540.

inline constexpr int kBenchLogicalWidth = 960;
inline constexpr int kBenchLogicalHeight = 540;

// Opens the window on first use and keeps it for the whole run; false when there is no GL.
bool openBenchWindow();
