#pragma once
// A stretched bar between two caps that fills quickly at first and slowly later: it is full at
// a progress of about 43.

#include "ui/Colour.h"
#include "ui/GWidget.h"

class GIcon;

class GProgressBarWidget : public GWidget {
public:
    GProgressBarWidget();
    void draw(float elapsed) override;

    // The filled width for a progress: ln(1 + 0.04 progress) of the widget, at most all of it.
    int filledRight() const;

    const GIcon* barIcon = nullptr;
    const GIcon* leftCap = nullptr;
    const GIcon* rightCap = nullptr;
    Colour capColour{0, 0, 0, 0};
    float progress = 0.0f;
    int barTransparency = 0;
};
