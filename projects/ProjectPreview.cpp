#include "projects/ProjectPreview.h"

#include "gfx/GLTexture.h"
#include "track/GMapProject.h"
#include "ui/Drawing.h"
#include "ui/Rectangles.h"
#include "ui/ScreenMetrics.h"
#include "vehicle/G3DModelProject.h"

#include <algorithm>

namespace {

// Turntable speed (radians per second) and distance of a vehicle tile, under the mouse or not.
constexpr float kHoveredTurnSpeed = 1.8f;
constexpr float kHoveredDistance = 2.6f;
constexpr float kRestingTurnSpeed = 1.0f;
constexpr float kRestingDistance = 2.65f;

GLTexture* thumbnailOf(GProject& project) {
    switch (project.kind) {
    case ProjectKind::RaceTrack:
        return &static_cast<GMapProject&>(project).thumbnail;
    case ProjectKind::Vehicle:
        return &static_cast<G3DModelProject&>(project).thumbnail;
    default:
        return nullptr;
    }
}

} // namespace

void drawProjectPreview(GProject& project, float, const ViewportRect& rect) {
    GLTexture* thumbnail = thumbnailOf(project);
    if (thumbnail == nullptr || thumbnail->width <= 0 || thumbnail->height <= 0) {
        return;
    }
    const int side = std::max(0, std::min(rect.right - rect.left, rect.bottom - rect.top));
    const ViewportRect square = centredSquare(rect, side);
    // Source rectangles are in low-resolution units, doubled against the texture.
    const int k = screenMetrics().scale();
    drawQuad(thumbnail, 0, 0, thumbnail->width / k, thumbnail->height / k, square.left, square.top,
             square.right, square.bottom, thumbnail->width, thumbnail->height, kOpaqueWhite);
}

void setPreviewHovered(GProject& project, bool hovered) {
    if (project.kind == ProjectKind::Vehicle) {
        auto& vehicle = static_cast<G3DModelProject&>(project);
        vehicle.turntableSpeed = hovered ? kHoveredTurnSpeed : kRestingTurnSpeed;
        vehicle.turntableRadius = hovered ? kHoveredDistance : kRestingDistance;
    }
}

void startViewTransition(GProject&, const ViewportRect&, const ViewportRect&) {}

float viewTransitionProgress(const GProject&) {
    return 0.0f;
}

bool advanceViewTransition(GProject&, float) {
    return true;
}
