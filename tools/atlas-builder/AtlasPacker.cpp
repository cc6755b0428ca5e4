/*
 * Tracks how far down each stretch of columns is filled and puts each new picture where its bottom
 * edge ends highest. pack() collects candidate columns, lowestTop() finds the first free row in
 * each, and raiseSkyline() marks the winner's area plus gap as taken. Obstacles never enter the
 * skyline and are tested on each placement, so they must be added before the pictures that have to
 * avoid them.
 */
#include "AtlasPacker.h"

#include <algorithm>

AtlasPacker::AtlasPacker(int width, int height, int gap_)
    : imageWidth(width), imageHeight(height), gap(gap_), skyline{{0, 0, width}} {}

void AtlasPacker::addObstacle(PackRect rect) {
    obstacles.push_back(rect);
}

std::optional<int> AtlasPacker::lowestTop(int x, int width, int height) const {
    // The gap to the right is reserved too, so a segment lying only under that gap still pushes
    // the picture down.
    const int span = width + gap;
    int y = 0;
    for (const Segment& segment : skyline) {
        if (segment.x < x + span && x < segment.x + segment.width) {
            y = std::max(y, segment.y);
        }
    }
    // Step below every obstacle in the way; y only grows, so this ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (const PackRect& obstacle : obstacles) {
            // With gap 2, an obstacle over columns 10 to 20 leaves a picture alone only if it
            // starts at 22 or later or ends at 8 or earlier.
            const bool overlaps = x < obstacle.right + gap && obstacle.left - gap < x + width &&
                                  y < obstacle.bottom + gap && obstacle.top - gap < y + height;
            if (overlaps) {
                y = obstacle.bottom + gap;
                moved = true;
            }
        }
    }
    if (y + height + gap > imageHeight) {
        return std::nullopt;
    }
    return y;
}

void AtlasPacker::raiseSkyline(int x, int width, int y) {
    const int end = x + width;
    std::vector<Segment> raised;
    raised.reserve(skyline.size() + 2);
    for (const Segment& segment : skyline) {
        const int segmentEnd = segment.x + segment.width;
        if (segmentEnd <= x || segment.x >= end) {
            raised.push_back(segment);
            continue;
        }
        if (segment.x < x) {
            raised.push_back({segment.x, segment.y, x - segment.x});
        }
        // The new segment goes in once: after that the last piece ends beyond x, so further
        // overlapped segments add only their right remainder. Raising columns 0..22 to 12 on a
        // flat skyline of width 100 gives {0, 12, 22} and {22, 0, 78}.
        if (raised.empty() || raised.back().x + raised.back().width <= x) {
            raised.push_back({x, y, width});
        }
        if (segmentEnd > end) {
            raised.push_back({end, segment.y, segmentEnd - end});
        }
    }
    // Neighbours at the same height become one segment.
    skyline.clear();
    for (const Segment& segment : raised) {
        if (!skyline.empty() && skyline.back().y == segment.y) {
            skyline.back().width += segment.width;
        } else {
            skyline.push_back(segment);
        }
    }
}

std::optional<PackRect> AtlasPacker::pack(int width, int height) {
    // Candidate columns: where the skyline steps, and just right of each obstacle.
    std::vector<int> columns;
    for (const Segment& segment : skyline) {
        columns.push_back(segment.x);
    }
    for (const PackRect& obstacle : obstacles) {
        columns.push_back(obstacle.right + gap);
    }
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());

    std::optional<PackRect> best;
    for (const int x : columns) {
        if (x < 0 || x + width + gap > imageWidth) {
            continue;
        }
        const std::optional<int> y = lowestTop(x, width, height);
        // Columns are tried left to right and the comparison is strict, so the leftmost one wins a
        // tie.
        if (y && (!best || *y + height < best->bottom)) {
            best = PackRect{x, *y, x + width, *y + height};
        }
    }
    if (best) {
        raiseSkyline(best->left, width + gap, best->bottom + gap);
    }
    return best;
}
