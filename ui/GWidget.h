#pragma once
// The base of every widget, page and screen: a rectangle in logical units, a visible flag and
// the operations owners call on it. Widgets are members of their owners, laid out and drawn by
// them, and fed pointer events by them.
//
// Rules:
//   - Rectangles are (left, top, right, bottom) with right and bottom exclusive.
//   - update runs once per frame before draw, along the chain of current screens.
//   - pointerMove is never delivered by the application: widgets that follow a dragged
//     pointer read the shared pointer arrays in update or draw.
//   - The bool results say whether the widget handled the event; no caller relies on them.

#include "ui/ViewportRect.h"

class GWidget {
public:
    virtual ~GWidget() = default;

    virtual void layout(int l, int t, int r, int b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    virtual void draw(float elapsed) = 0;
    virtual bool pointerDown(int pointer, int x, int y);
    virtual bool pointerMove(int pointer, int x, int y);
    virtual bool pointerUp(int pointer, int x, int y);
    virtual void update(float elapsed);

    // Hit test used by owners: visible, and left <= x < right, top <= y < bottom.
    bool containsPoint(int x, int y) const {
        return visible && x >= left && x < right && y >= top && y < bottom;
    }
    ViewportRect bounds() const { return {left, top, right, bottom}; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }

    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool visible = true;
};
