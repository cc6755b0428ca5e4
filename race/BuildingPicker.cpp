/*
 * Finds the building a ray meets first by testing each building on each drawn copy of the
 * landscape. A sphere test discards most misses cheaply; what remains has the ray carried into
 * model space and tested against triangles, and the nearest hit is kept.
 */
#include "race/BuildingPicker.h"

#include "gfx/Matrix4.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <algorithm>
#include <cmath>

namespace {

Vec3 transformed(const Matrix4& m, Vec3 v, float w) {
    const float in[4] = {v.x, v.y, v.z, w};
    float out[4] = {};
    transformPoint(m, in, out);
    return {out[0], out[1], out[2]};
}

// Whether the ray passes within `radius` of `centre`, ahead of its origin or around it.
bool rayNearSphere(const ScreenRay& ray, Vec3 centre, float radius) {
    const Vec3 toCentre = centre - ray.origin;
    const float along = dot(toCentre, ray.direction);
    const float lengthSquared = dot(ray.direction, ray.direction);
    // This is the ray parameter nearest the centre. A direction of zero length gives 0, which
    // tests the origin alone.
    const float closest = lengthSquared > 0.0f ? along / lengthSquared : 0.0f;
    // A sphere behind the origin is a miss unless the origin lies inside it.
    if (closest < 0.0f && dot(toCentre, toCentre) > radius * radius) {
        return false;
    }
    const Vec3 offset = toCentre - ray.direction * closest;
    return dot(offset, offset) <= radius * radius;
}

} // namespace

BuildingHit pickBuilding(const GMapProject& track, const ScreenRay& ray) {
    BuildingHit nearest;
    const int range = track.repeatingTile ? 1 : 0;
    const G3DModelProject* measured = nullptr; // the model `modelRadius` is of
    float modelRadius = 0.0f;
    for (std::size_t i = 0; i < track.buildings.size(); ++i) {
        const Building& b = *track.buildings[i];
        if (b.model == nullptr || b.model->vertexCount <= 0) {
            continue;
        }
        // The radius is kept between buildings, so a run sharing one model asks for it only once.
        if (b.model != measured) {
            measured = b.model;
            modelRadius = measured->view.boundingRadius();
        }
        const float radius = modelRadius * std::fabs(b.scale);
        for (int oz = -range; oz <= range; ++oz) {
            for (int ox = -range; ox <= range; ++ox) {
                // tileX and tileZ are left out: the offsets already cover each drawn copy, counted
                // from the one the camera stands on.
                const Vec3 at{b.x + static_cast<float>(ox), b.y, b.z + static_cast<float>(oz)};
                if (!rayNearSphere(ray, at, radius)) {
                    continue;
                }
                const Matrix4 placement =
                    modelPlacement({at, b.scale, b.bearing, b.pitch, b.twist, false});
                Matrix4 inverse;
                if (!invert(placement, inverse)) {
                    continue;
                }
                // An affine map keeps the ray's parameter: distances along it compare across
                // buildings.
                const Vec3 origin = transformed(inverse, ray.origin, 1.0f);
                // The w of 0 keeps the placement's shift out of the direction, while the origin
                // above takes it in.
                const Vec3 direction = transformed(inverse, ray.direction, 0.0f);
                const TrianglePick pick = b.model->pickTriangle(origin, direction, true);
                if (!pick.hit) {
                    continue;
                }
                const Vec3 d = pick.point - origin;
                // Dividing by the direction's length gives the ray parameter: a hit 2 away along a
                // direction 0.5 long is at 4. The floor prevents division by zero.
                const float along =
                    std::sqrt(dot(d, d) / std::max(dot(direction, direction), 1e-20f));
                // On equal distances the building tested first stays.
                if (nearest.index < 0 || along < nearest.along) {
                    nearest = {static_cast<int>(i), ox, oz, along};
                }
            }
        }
    }
    return nearest;
}
