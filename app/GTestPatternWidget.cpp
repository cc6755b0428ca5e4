/*
 * Draws fixed shapes placed from the widget's top-left corner, plus a small square for each press
 * it has stored. Presses fill two parallel arrays that the next draw reads.
 */
#include "app/GTestPatternWidget.h"

#include "ui/Drawing.h"
#include "ui/QuadBatch.h"

namespace {
constexpr int kMarkerHalfSize = 4;
}

void GTestPatternWidget::draw(float) {
    // Positions are relative to the screen's own rectangle.
    drawRectangle(left + 20, top + 20, left + 220, top + 120, kAccentOrange);
    drawRectangle(left + 240, top + 20, left + 340, top + 120, {40, 90, 200, 0});
    addLine2D({0, 0, 0, 0}, left + 20.0f, top + 160.0f, left + 340.0f, top + 160.0f, 3.0f);
    addTriangle2D({left + 20.0f, top + 300.0f}, {left + 180.0f, top + 300.0f},
                  {left + 100.0f, top + 180.0f}, {0, 160, 60, 255}, {0, 160, 60, 255},
                  {0, 160, 60, 255});
    for (int i = 0; i < markerCount; ++i) {
        // Stored positions are used as they came, without adding left or top: a press at (100, 50)
        // gives a square from (96, 46) to (104, 54).
        drawRectangle(markerX[i] - kMarkerHalfSize, markerY[i] - kMarkerHalfSize,
                      markerX[i] + kMarkerHalfSize, markerY[i] + kMarkerHalfSize,
                      {255, 255, 255, 0});
    }
    flushBatch();
}

bool GTestPatternWidget::pointerDown(int, int x, int y) {
    // Once 16 markers are stored, further presses leave none but still return true.
    if (markerCount < kMaxMarkers) {
        markerX[markerCount] = x;
        markerY[markerCount] = y;
        ++markerCount;
    }
    return true;
}
