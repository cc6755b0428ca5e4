#pragma once
// A screen of a few drawing primitives, shown while the program has no home screen yet, so that
// the frame loop, the input and the screenshots can be seen working. Every press leaves a
// small marker where it landed.

#include "ui/GWidget.h"

class GTestPatternWidget : public GWidget {
public:
    static constexpr int kMaxMarkers = 16;

    void draw(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;

    int markerCount = 0;
    int markerX[kMaxMarkers] = {};
    int markerY[kMaxMarkers] = {};
};
