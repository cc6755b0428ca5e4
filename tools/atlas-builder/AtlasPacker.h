#pragma once
// Places pictures in an atlas image: a bottom-left skyline packer that steps around fixed
// obstacles (pinned pictures, the white origin pixel) and keeps a transparent gap around every
// picture it places, so that linear filtering never mixes two pictures. Deterministic: the
// same requests in the same order give the same places.

#include <optional>
#include <vector>

struct PackRect {
    int left = 0;
    int top = 0;
    int right = 0;  // exclusive
    int bottom = 0; // exclusive
};

class AtlasPacker {
public:
    AtlasPacker(int width, int height, int gap);

    // Something already in the image; packed pictures keep the gap from it.
    void addObstacle(PackRect rect);
    // The top-left corner for a width x height picture, or nothing when it does not fit.
    // Packed pictures also keep the gap from the right and bottom edges of the image.
    std::optional<PackRect> pack(int width, int height);

private:
    struct Segment {
        int x = 0; // left edge
        int y = 0; // everything above y is taken over this segment's width
        int width = 0;
    };

    // The lowest top for a picture over columns [x, x + width): on the skyline and clear
    // of every obstacle, or nothing when that is too low for the image.
    std::optional<int> lowestTop(int x, int width, int height) const;
    void raiseSkyline(int x, int width, int y);

    int imageWidth;
    int imageHeight;
    int gap;
    std::vector<Segment> skyline; // left to right, covering the whole width
    std::vector<PackRect> obstacles;
};
