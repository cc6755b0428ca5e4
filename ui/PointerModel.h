#pragma once
// The ten-pointer model: every press takes a pointer slot and is routed at once; a release
// frees every slot. Screens follow dragged pointers by reading these arrays in update and draw.
//
// Rules:
//   - Positions are logical units (window pixels halved under pixel doubling, toward zero).
//   - A press takes the lowest free slot; when all ten are held it is ignored.
//   - A release calls pointerUp twice: first with the pointer's last stored position, then
//     with the release position, reading the current screen again in between.
//   - A mouse move updates the mouse position and every held pointer; nothing is called.

#include <bitset>

class GWidget;

struct PointerModel {
    static constexpr int kPointerCount = 10;

    int pointerState[kPointerCount] = {}; // 0 = up, 1 = down
    float pointerX[kPointerCount] = {};   // last position of each pointer
    float pointerY[kPointerCount] = {};
    std::bitset<kPointerCount> pointerHandled; // the press of that pointer has been routed
    int pointersDown = 0;                      // entries of pointerState equal to 1
    float mouseX = 0.0f;                       // last mouse position seen
    float mouseY = 0.0f;
    // Presses routed so far: a widget that is not told of every press (one shown for a while
    // over a page) learns from it that the child pressed something else.
    unsigned pressesRouted = 0;

    void reset() { *this = PointerModel{}; }
};

// The process-wide pointer arrays.
PointerModel& pointers();

// Where routed presses and releases go: the application, with its home button over every
// screen.
class PointerRouter {
public:
    virtual ~PointerRouter() = default;
    virtual bool homeButtonContains(int x, int y) const = 0;
    virtual void homeButtonAction() = 0;
    virtual GWidget* screen() = 0;

    int currentPointer = 0; // the pointer that went down last
};

// A left-button press (or double-click) at a logical position.
void routePointerDown(PointerRouter& router, float x, float y);
// The left-button release at a logical position.
void routePointerUp(PointerRouter& router, float x, float y);
// A mouse move to a logical position.
void routeMouseMove(float x, float y);
