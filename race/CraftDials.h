#pragma once
// The vehicle page's camera controls as mappings between the screen and a player's settings:
// the height bar (flying height) and the two quarter dials (the third-person camera's distance
// and angle, and the first-person camera's look distance and pitch).
//
// Rules:
//   - Every value read from a point lies within its range, wherever the point is: the flying
//     height in 0.003 ... 0.1, the distance in 0.04 ... 0.5, the angle in 0.001 ... 1.5697963.
//   - The bar is high at its top and low at its bottom, 14 units in from either end.
//   - A dial's centre is its quarter circle's corner, at the bottom right; the eye sits up and
//     to the left of it, further out for a longer distance and higher for a steeper angle.

// The flying height along the height bar.
struct HeightBar {
    static constexpr float kHeightAtTop = 0.1f;
    static constexpr float kHeightAtBottom = 0.003f;
    static constexpr int kMargin = 14; // at both ends of the bar

    // The height a press at y sets, clamped to the bar.
    float heightAt(float y) const;
    // Where the height shows along the bar.
    float yOf(float height) const;

    float top = 0.0f; // the bar's ends, logical units
    float bottom = 0.0f;
};

// What a press on a dial sets.
struct DialReading {
    float elevation = 0.0f; // radians above the horizontal
    float distance = 0.0f;  // landscape units
};

// One of the two camera dials.
struct ViewDial {
    static constexpr float kMinDistance = 0.04f;
    static constexpr float kMaxDistance = 0.5f;
    static constexpr float kMinElevation = 0.001f;
    static constexpr float kMaxElevation = 1.5697963f;

    // The angle and distance a press at (x, y) sets.
    DialReading readingAt(float x, float y) const;
    // How far from the centre a distance shows.
    float radiusOf(float distance) const;

    float centreX = 0.0f; // the quarter circle's corner
    float centreY = 0.0f;
    float minRadius = 0.0f; // the radii of the shortest and the longest distance
    float maxRadius = 0.0f;
};
