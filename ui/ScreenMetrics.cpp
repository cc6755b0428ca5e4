/*
 * Builds the one metrics object on the first call, sizing the design area by pixel doubling, and
 * never frees it.
 */
#include "ui/ScreenMetrics.h"

ScreenMetrics& screenMetrics() {
    static ScreenMetrics* metrics = [] {
        auto* created = new ScreenMetrics;
        created->designWidth = created->pixelDoubling ? 1920 : 960;
        created->designHeight = created->pixelDoubling ? 1200 : 600;
        created->importScratch =
            std::make_unique_for_overwrite<std::uint8_t[]>(ScreenMetrics::kImportScratchBytes);
        return created;
    }();
    return *metrics;
}
