#include "ui/ViewportClip.h"

#include <algorithm>

ViewportClip::ViewportClip(int left, int top, int right, int bottom) : outer(quadBatch().viewport) {
    // What was added so far belongs to the outer rectangle.
    flushBatch(true, true);
    const int clippedLeft = std::max(left, outer.left);
    const int clippedTop = std::max(top, outer.top);
    // A rectangle wholly outside the outer one becomes empty, never turned inside out.
    const int clippedRight = std::max(clippedLeft, std::min(right, outer.right));
    const int clippedBottom = std::max(clippedTop, std::min(bottom, outer.bottom));
    setViewport(clippedLeft, clippedTop, clippedRight, clippedBottom);
}

ViewportClip::~ViewportClip() {
    flushBatch(true, true);
    setViewport(outer);
}
