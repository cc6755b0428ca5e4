#include "ui/GroundDrawing.h"

#include "ui/HeightField.h"
#include "ui/QuadBatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr float kFeather = 0.003f; // width of the fading rims
constexpr float kWhiteTexel = 1.0f / 2048.0f;
constexpr int kMostCirclePoints = 100;
constexpr int kFewestCirclePoints = 24;
// No side of a circle is longer than a cell of the landscape's 64-cell grid, so the ribbon still
// follows the ground; smaller circles need fewer points, and route rings are drawn on every copy
// of a repeating landscape.
constexpr float kLongestCircleSide = 1.0f / 64.0f;

// Direction of the segment from a to b in the x-z plane.
float segmentDirection(const Vec3& a, const Vec3& b) {
    return scalar::atan2f(a.z - b.z, b.x - a.x);
}

bool insideUnitSquare(const float* position) {
    return position[0] >= 0.0f && position[0] <= 1.0f && position[2] >= 0.0f && position[2] <= 1.0f;
}

} // namespace

void addGroundRibbon(const Vec3* points, int count, Colour colour, float width,
                     const HeightField* grid) {
    if (count < 2) {
        return;
    }
    const float e = (width - kFeather) * 0.5f + kFeather;
    const float inner = std::max(0.0f, e - kFeather);
    const float outer = std::max(kFeather, e);
    // Across the ribbon: the rims fade out from the band's edges. A ribbon no wider than its
    // feathering has no band, only a line of full colour between the rims, and one vertex fewer.
    const VertexColour rim = vertexColour(colour, 0);
    const VertexColour band = vertexColour(colour, colour.alpha());
    const bool banded = inner > 0.0f;
    const int across = banded ? 4 : 3;
    const std::array<float, 4> offsets = banded ? std::array<float, 4>{outer, inner, -inner, -outer}
                                                : std::array<float, 4>{outer, 0.0f, -outer, 0.0f};
    const std::array<VertexColour, 4> colours = {rim, band, banded ? band : rim, rim};

    setBatchMode(BatchMode::Coloured3D);
    QuadBatch& batch = quadBatch();
    if (!batch.hasRoom(across * (count + 1), 2 * (across - 1) * count)) {
        return;
    }
    const bool clip = grid != nullptr && !grid->repeats();
    const int first = batch.vertexCount;
    float previous = segmentDirection(points[count - 1], points[0]);
    for (int i = 0; i <= count; ++i) {
        const Vec3& point = points[i % count];
        const float r = segmentDirection(point, points[(i + 1) % count]);
        const float t = (r + previous) * 0.5f;
        const float c = scalar::cosf(t - r);
        const float m = (c == 0.0f) ? 1.0f : 1.0f / c;
        const float offsetX = scalar::sinf(t) * m;
        const float offsetZ = scalar::cosf(t) * m;
        for (int k = 0; k < across; ++k) {
            batch.putVertex(first + across * i + k, point.x + offsets[k] * offsetX, point.y,
                            point.z + offsets[k] * offsetZ, kWhiteTexel, kWhiteTexel, colours[k]);
        }
        previous = r;
    }
    batch.vertexCount += across * (count + 1);

    auto addTriangle = [&](int a, int b, int c) {
        const float* positions = batch.positions.get();
        if (clip && !(insideUnitSquare(positions + a * 3) && insideUnitSquare(positions + b * 3) &&
                      insideUnitSquare(positions + c * 3))) {
            return;
        }
        batch.putTriangle(a, b, c);
    };
    for (int i = 0; i < count; ++i) {
        const int here = first + across * i;
        const int next = here + across;
        // A strip between each two neighbouring lines along the ribbon.
        for (int strip = 0; strip + 1 < across; ++strip) {
            const int a = strip;
            const int b = strip + 1;
            addTriangle(here + a, next + a, next + b);
            addTriangle(here + a, next + b, here + b);
        }
    }
}

int groundCirclePoints(float radius) {
    const float wanted = std::ceil(2.0f * std::numbers::pi_v<float> * radius / kLongestCircleSide);
    // Written so that a NaN radius takes the fewest.
    if (!(wanted > kFewestCirclePoints)) {
        return kFewestCirclePoints;
    }
    return wanted < kMostCirclePoints ? static_cast<int>(wanted) : kMostCirclePoints;
}

void drawGroundCircle(Colour colour, float centreX, float centreZ, float radius, float width,
                      const HeightField& grid) {
    std::array<Vec3, kMostCirclePoints> points;
    const int count = groundCirclePoints(radius);
    auto pointAt = [&](int i) {
        const double theta = i * 2.0 * std::numbers::pi / count;
        return Vec3{centreX + radius * static_cast<float>(std::sin(theta)), 0.0f,
                    centreZ + radius * static_cast<float>(std::cos(theta))};
    };
    for (int i = 0; i < count; ++i) {
        const Vec3 before = pointAt(i - 1);
        const Vec3 here = pointAt(i);
        const Vec3 after = pointAt(i + 1);
        points[i] = here;
        points[i].y = (grid.heightAt(before.x, before.z) + grid.heightAt(here.x, here.z) +
                       grid.heightAt(after.x, after.z)) /
                      3.0f;
    }
    addGroundRibbon(points.data(), count, colour, width, &grid);
}
