#pragma once
// Limits drawing to a rectangle for as long as it lives, then puts back the rectangle that was
// in force before: clips nest, and the end of an inner one restores the outer one, not the
// whole window.
//
// Rules:
//   - Make one on the stack around the drawing to clip; what the batch holds when it starts and
//     when it ends is flushed, so each part is drawn under its own rectangle.
//   - The rectangle (logical units) is cut to the one in force, so a nested clip never draws
//     outside its outer clip.
//   - 3D views set their own viewport inside their RenderStateGuard; a clip is for 2D drawing.

#include "ui/QuadBatch.h"

class ViewportClip {
public:
    ViewportClip(int left, int top, int right, int bottom);
    explicit ViewportClip(const ViewportRect& rect)
        : ViewportClip(rect.left, rect.top, rect.right, rect.bottom) {}
    ~ViewportClip();
    ViewportClip(const ViewportClip&) = delete;
    ViewportClip& operator=(const ViewportClip&) = delete;

private:
    ViewportRect outer; // the rectangle in force before, put back at the end
};
