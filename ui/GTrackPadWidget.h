#pragma once
// A translucent dark pad that owners lay under controls drawn over a 3D view.

#include "ui/GWidget.h"

class GTrackPadWidget : public GWidget {
public:
    void draw(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;
};
