#include "race/VehicleStrip.h"

#include "projects/ProjectLists.h"
#include "vehicle/G3DModelProject.h"

#include <algorithm>

namespace {

bool hasBuiltModel(const GProject& project) {
    if (project.kind != ProjectKind::Vehicle) {
        return false;
    }
    // The model's own view shows the first group only.
    return static_cast<const G3DModelProject&>(project).firstGroupTriangles() > 0;
}

} // namespace

void VehicleStrip::rebuild(const ProjectLists& lists) {
    stripVehicles.clear();
    const int n = static_cast<int>(lists.projects.size());
    for (int i = 0; i < n; ++i) {
        if (hasBuiltModel(*lists.projects[static_cast<std::size_t>(i)])) {
            stripVehicles.push_back(i);
        }
    }
    stripCount = static_cast<int>(stripVehicles.size());
}

int VehicleStrip::entryEdge(int entry) const {
    const int width = rect.right - rect.left;
    if (stripCount * kItemWidth < width) {
        return rect.left + entry * kItemWidth;
    }
    // The first offset that entryAt gives to this entry: entries share the width as the
    // integer division there shares it.
    return rect.left + (entry * width + stripCount - 1) / std::max(stripCount, 1);
}

int VehicleStrip::entryAt(int x) const {
    if (stripCount == 0) {
        return -1;
    }
    const int width = rect.right - rect.left;
    const int offset = x - rect.left;
    // Integer division, as the entries are laid out: 160 each, or n shares of the width.
    const int entry = stripCount * kItemWidth < width
                          ? offset / kItemWidth
                          : (width > 0 ? stripCount * offset / width : 0);
    return std::clamp(entry, 0, stripCount - 1);
}

ViewportRect VehicleStrip::entryRect(int entry) const {
    return {entryEdge(entry), rect.top, entryEdge(entry + 1), rect.bottom};
}

int VehicleStrip::entryOf(int projectIndex) const {
    const auto found = std::find(stripVehicles.begin(), stripVehicles.end(), projectIndex);
    return found == stripVehicles.end() ? -1 : static_cast<int>(found - stripVehicles.begin());
}
