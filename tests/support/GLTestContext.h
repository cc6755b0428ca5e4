#pragma once
// A window with a GL context for the tests that draw; made once per test process and kept.

#include <cstdint>
#include <vector>

// Opens the test window on first use and makes its context current. The window is 1920 x 1080
// window pixels with pixel doubling, so the logical screen is 960 x 540.
void ensureGLContext();

// RGBA of one window pixel in logical units (the top-left window pixel of that unit), after the
// batch has been flushed.
struct Rgba {
    int r, g, b, a;
};
Rgba readLogicalPixel(int x, int y);
// The window's pixels, top row first, RGBA.
std::vector<std::uint8_t> readWindowPixels(int& width, int& height);
// Clears the window to a colour (0..255).
void clearWindow(int r, int g, int b);
