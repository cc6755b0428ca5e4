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

float VehicleStrip::itemWidth() const {
    const int width = rect.right - rect.left;
    if (stripCount * kItemWidth < width) {
        return static_cast<float>(kItemWidth);
    }
    return static_cast<float>(width) / static_cast<float>(std::max(stripCount, 1));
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
    const float w = itemWidth();
    return {rect.left + static_cast<int>(w * static_cast<float>(entry)), rect.top,
            rect.left + static_cast<int>(w * static_cast<float>(entry + 1)), rect.bottom};
}

int VehicleStrip::entryOf(int projectIndex) const {
    const auto found = std::find(stripVehicles.begin(), stripVehicles.end(), projectIndex);
    return found == stripVehicles.end() ? -1 : static_cast<int>(found - stripVehicles.begin());
}
