/*
 * Keeps the last two corners of a growing triangle strip and works out, from the pointer's side of
 * an angle bisector, which edge the next triangle shares. add() opens that choice after each
 * triangle and decide() closes it, rewriting the slots from lastTriangle if needed.
 */
#include "vehicle/OutlineStrip.h"

#include "gfx/Vec3.h"

#include <cmath>
#include <numbers>

void OutlineStrip::clear() {
    slots = {kEmpty, kEmpty, kEmpty};
    count = 0;
    decided = true;
}

bool OutlineStrip::contains(int vertex) const {
    for (int i = 0; i < count; ++i) {
        if (slots[static_cast<std::size_t>(i)] == vertex) {
            return true;
        }
    }
    return false;
}

bool OutlineStrip::add(int vertex) {
    slots[static_cast<std::size_t>(count)] = vertex;
    if (++count < 3) {
        return false;
    }
    lastTriangle = slots;
    // Adding 4, 7, 9 leaves 7, 9 here; decide(true) would make that 9, 4. Both leave two slots
    // filled, so count stays 2.
    slots = {slots[1], slots[2], kEmpty};
    count = 2;
    decided = false;
    return true;
}

void OutlineStrip::decide(bool fromNewestToFirst) {
    decided = true;
    if (fromNewestToFirst) {
        slots = {lastTriangle[2], lastTriangle[0], kEmpty};
    }
}

bool continuesFromNewestToFirst(Point2 a, Point2 b, Point2 c, Point2 pointer) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const float toA = scalar::atan2f(a.y - c.y, a.x - c.x);
    const float toB = scalar::atan2f(b.y - c.y, b.x - c.x);
    // The mean of two angles across the +-pi seam lies on the far side of the seam.
    const float sum = std::fabs(toA - toB) >= kPi ? toA + toB - 2.0f * kPi : toA + toB;
    // With directions of 170 and -170 degrees the sum becomes -360 and the bisector -180, between
    // the two; a plain mean would give 0.
    const float bisector = sum / 2.0f;
    // The normal of the bisector that points towards A.
    Point2 normal{-scalar::sinf(bisector), scalar::cosf(bisector)};
    if (normal.x * (a.x - c.x) + normal.y * (a.y - c.y) < 0.0f) {
        normal = {-normal.x, -normal.y};
    }
    return normal.x * (pointer.x - c.x) + normal.y * (pointer.y - c.y) > 0.0f;
}
