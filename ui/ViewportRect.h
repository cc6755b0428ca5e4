#pragma once

// A rectangle in logical units; right and bottom are exclusive.
struct ViewportRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const ViewportRect&) const = default;
};
