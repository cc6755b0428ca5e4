#pragma once
// The credits panel: the credits picture on black inside a sunk frame. It consumes presses.

#include "ui/GWidget.h"
#include "ui/QuadBatch.h"

class GIcon;
struct PanelPieces;

class GInfoWidget : public GWidget {
public:
    GInfoWidget();
    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;

    const PanelPieces* frame = nullptr; // the sunk frame set
    const GIcon* picture = nullptr;     // "credits"
    ViewportRect inner;                 // inside the frame
    int pictureX = 0;                   // top-left of the picture
    int pictureY = 0;
};
