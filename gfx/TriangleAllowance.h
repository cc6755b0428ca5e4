#pragma once
// The triangles the views of one screen may send together in a frame. The home screen draws
// every listed track live in one frame: tracks each within their own budget could still add up
// to seconds a frame. While a SharedTriangleAllowance lives, every view drawn takes what it sends
// from it; without one, a view is limited by its own budget alone.
//
// kFrameTriangleBudget was chosen from bench/BuildingTrianglesBench with the software renderer on
// a two-core machine shared with other work: a frame took about 0.3 s (0.2 s of CPU) for a
// million triangles and 1.2 to 1.4 s for four million, so a million leaves a school laptop two
// or three times slower inside a second.

#include <cstdint>

inline constexpr std::int64_t kFrameTriangleBudget = 1'000'000;

class SharedTriangleAllowance {
public:
    explicit SharedTriangleAllowance(std::int64_t triangles = kFrameTriangleBudget);
    ~SharedTriangleAllowance();
    SharedTriangleAllowance(const SharedTriangleAllowance&) = delete;
    SharedTriangleAllowance& operator=(const SharedTriangleAllowance&) = delete;

private:
    friend std::int64_t triangleAllowance(std::int64_t ownBudget);
    friend void spendTriangles(std::int64_t sent);

    std::int64_t left;
    SharedTriangleAllowance* enclosing; // the allowance in force before this one
};

// What a view may send: `ownBudget`, or less when the shared allowance has less left.
std::int64_t triangleAllowance(std::int64_t ownBudget);
// Takes what a view sent from the shared allowance in force, if any.
void spendTriangles(std::int64_t sent);
