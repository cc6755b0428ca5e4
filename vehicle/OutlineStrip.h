#pragma once
// The triangle that the outline editor's triangle tool is building: three slots filled in turn
// with chosen vertices. The third makes a triangle; the strip then moves on from the triangle's
// last edge, so that every further point adds one more triangle. Once the pointer leaves the
// last point, the side of the newest corner it lies on decides which edge the strip continues
// from (continuesFromNewestToFirst).
//
// Rules:
//   - Slots fill in order; an empty slot is -1.
//   - After a triangle: slot 0 := slot 1, slot 1 := slot 2, slot 2 empty, and the choice of
//     edge is open until decide() is called.

#include "ui/Drawing.h"

#include <array>

class OutlineStrip {
public:
    static constexpr int kEmpty = -1;

    // Empties every slot; the choice of edge is closed.
    void clear();
    // Whether the vertex fills one of the slots.
    bool contains(int vertex) const;
    // Puts the vertex in the next free slot. True when that made a triangle, which is then
    // `lastTriangle`, and the strip has moved on.
    bool add(int vertex);
    // Whether the strip is waiting for the pointer to choose the edge it continues from.
    bool deciding() const { return count == 2 && !decided; }
    // Closes the choice: with `fromNewestToFirst` the strip continues from edge C-A of the last
    // triangle (A, B, C), otherwise from B-C as it stands.
    void decide(bool fromNewestToFirst);

    std::array<int, 3> slots{kEmpty, kEmpty, kEmpty};
    int count = 0;                                           // filled slots, 0..2
    std::array<int, 3> lastTriangle{kEmpty, kEmpty, kEmpty}; // A, B, C, C the newest
    bool decided = true;                                     // the edge has been chosen
};

// Whether the pointer lies on A's side of the line that halves the angle at C of the triangle
// (A, B, C) on screen, so that the strip goes on from edge C-A rather than B-C.
bool continuesFromNewestToFirst(Point2 a, Point2 b, Point2 c, Point2 pointer);
