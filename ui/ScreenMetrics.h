#pragma once
// The screen metrics: how logical units map onto window pixels, the current window size and
// the design size screens may scale against. One instance, created on first use.

#include <cstdint>
#include <memory>

struct ScreenMetrics {
    bool pixelDoubling = true; // one logical unit is 2 x 2 window pixels
    int designWidth = 1920;    // logical design size (960 x 600 without pixel doubling)
    int designHeight = 1200;
    int windowWidth = 1920; // client size in window pixels after the 520 minimum
    int windowHeight = 1080;
    // 16 MiB scratch picture for the track picture import; reserved, not touched until used.
    std::unique_ptr<std::uint8_t[]> importScratch;
    static constexpr std::size_t kImportScratchBytes = 16777216;

    // Window pixels per logical unit.
    int scale() const { return pixelDoubling ? 2 : 1; }
    // The window size in logical units.
    int logicalWidth() const { return pixelDoubling ? windowWidth / 2 : windowWidth; }
    int logicalHeight() const { return pixelDoubling ? windowHeight / 2 : windowHeight; }
};

ScreenMetrics& screenMetrics();
