#pragma once
// The vehicle page's strip of vehicles: every vehicle project with a built model (triangles in
// its first group, which its previews show), in the order of the project list, side by side in
// one row. An entry is 160 units wide while they all fit; when they do not, the strip's width
// is shared out evenly.
//
// Rules:
//   - The entries hold indices into the application's project list; the list is read again
//     every frame, so a vehicle built or thrown away meanwhile shows at once.
//   - Rebuilding allocates only when the list has grown beyond every earlier length.
//   - A point left or right of the strip chooses the first or the last entry; an empty strip
//     has no entry to choose.

#include "ui/QuadBatch.h"

#include <vector>

struct ProjectLists;

class VehicleStrip {
public:
    static constexpr int kItemWidth = 160; // one entry while they all fit

    // The vehicles with a built model in the list, in its order.
    void rebuild(const ProjectLists& lists);
    // Where the entries lie.
    void layout(const ViewportRect& area) { rect = area; }
    // The entry under x, clamped to the entries; -1 when there are none.
    int entryAt(int x) const;
    // The rectangle of an entry.
    ViewportRect entryRect(int entry) const;
    // The entry that shows the project list's `projectIndex`, or -1.
    int entryOf(int projectIndex) const;

    std::vector<int> stripVehicles; // project-list indices of the entries
    int stripCount = 0;             // entries
    ViewportRect rect;              // the entries' area

private:
    // The left edge of an entry: 160 units apart, or the strip's share when they do not fit.
    int entryEdge(int entry) const;
};
