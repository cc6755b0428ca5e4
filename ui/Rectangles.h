#pragma once
// Small rectangle helpers shared by the screens' layouts and animations.
//
// Rules:
//   - Rectangles are (left, top, right, bottom), right and bottom exclusive.
//   - Interpolated edges are truncated toward zero, as every animation of the program does.

#include "ui/QuadBatch.h"

// left <= x < right and top <= y < bottom.
inline bool rectContains(const ViewportRect& r, float x, float y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The rectangle grown by `by` units on every side (shrunk when negative).
inline ViewportRect grownRect(const ViewportRect& r, int by) {
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// The rectangle moved `dx` units to the right.
inline ViewportRect shiftedRect(const ViewportRect& r, int dx) {
    return {r.left + dx, r.top, r.right + dx, r.bottom};
}

// from + (to - from) * t for each edge, truncated.
inline ViewportRect lerpRect(const ViewportRect& from, const ViewportRect& to, float t) {
    auto edge = [t](int a, int b) { return a + static_cast<int>(static_cast<float>(b - a) * t); };
    return {edge(from.left, to.left), edge(from.top, to.top), edge(from.right, to.right),
            edge(from.bottom, to.bottom)};
}

// The inner rectangle of a page laid out at (l, t, r, b): inside its frame's rounded border, 6
// units in at the left, top and right and 4 at the bottom.
inline ViewportRect pageInnerRect(int l, int t, int r, int b) {
    constexpr int kSideInset = 6;
    constexpr int kBottomInset = 4;
    return {l + kSideInset, t + kSideInset, r - kSideInset, b - kBottomInset};
}

// A square of side `side` centred on the rectangle's integer midpoint.
inline ViewportRect centredSquare(const ViewportRect& r, int side) {
    const int x = (r.left + r.right) / 2 - side / 2;
    const int y = (r.top + r.bottom) / 2 - side / 2;
    return {x, y, x + side, y + side};
}
