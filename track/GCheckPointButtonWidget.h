#pragma once
// One label of the route page's row: "START", a checkpoint number 1 ... 9, or "FINISH". The
// route page lays the labels out along the top of its view, hit-tests them, and tells each
// every frame whether its entry is the one selected and whether it has been placed.
//
// Look: only the text, centred; faint once placed, orange while selected and not yet placed,
// half bright otherwise, so the child sees which points are still to place.

#include "ui/GWidget.h"

#include <array>

class GIcon;

class GCheckPointButtonWidget : public GWidget {
public:
    static constexpr int kStartWidth = 50;
    static constexpr int kFinishWidth = 60;

    // A numbered checkpoint, or (not numbered) "START" when `isStart`, else "FINISH".
    GCheckPointButtonWidget(bool numbered, int number, bool isStart);

    void draw(float elapsed) override;
    // The width of the label's text: the "checkPoint" badge's for a number.
    int labelWidth() const;

    bool numbered;
    int number;
    bool isStart;
    bool selected = false; // set by the route page every frame
    bool placed = false;
    std::array<char, 8> text{};
    const GIcon* checkPointIcon = nullptr; // "checkPoint", numbered labels only
};
