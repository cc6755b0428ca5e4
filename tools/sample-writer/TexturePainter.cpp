/*
 * Computes each pixel's colour from its position alone, so the same kind and side give the same
 * picture every time. paintTexture turns a pixel into (u, v) and calls one painter per kind; the
 * painters blend fixed colours by values from noise, clouds, cellDistances or hash. Tiling rests
 * on two habits to keep in new painters: lattice cells wrap at a whole-number period, and sine
 * waves fit a whole number of times across the picture.
 */
#include "TexturePainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct Rgb {
    double r, g, b;
};

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A repeatable pseudo-random value in 0..1 for a lattice point.
double hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps on overflow, where the same products in int would be undefined.
    // The low 24 bits are scaled so that both 0 and 1 can occur.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<double>(h & 0xFFFFFF) / 16777215.0;
}

// The % operator keeps the sign of its left side, so the period is added before a second %: with
// period 10, -1 gives 9, the cell at the opposite edge.
int wrapped(int value, int period) {
    return ((value % period) + period) % period;
}

// Smooth value noise on a lattice of `period` cells across the picture; (u, v) in 0..1 tile.
double noise(double u, double v, int period, int seed) {
    const double x = u * period;
    const double y = v * period;
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    const auto corner = [&](int dx, int dy) {
        return hash(wrapped(x0 + dx, period), wrapped(y0 + dy, period), seed);
    };
    // Smoothstep has zero slope at 0 and 1, so neighbouring cells join without a crease; fx = 0.25
    // becomes 0.15625.
    const double sx = fx * fx * (3 - 2 * fx);
    const double sy = fy * fy * (3 - 2 * fy);
    const double top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * sx;
    const double bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * sx;
    return top + (bottom - top) * sy;
}

// Three octaves of noise, 0..1.
double clouds(double u, double v, int period, int seed) {
    // Weights 4, 2 and 1 add up to the divisor 7. Doubling a whole period keeps it whole, so every
    // octave still tiles.
    return (noise(u, v, period, seed) * 4 + noise(u, v, period * 2, seed + 1) * 2 +
            noise(u, v, period * 4, seed + 2)) /
           7.0;
}

// Distance to the nearest and second-nearest of one jittered point per cell, in cells.
void cellDistances(double u, double v, int period, int seed, double& nearest, double& second,
                   double& shade) {
    const double x = u * period;
    const double y = v * period;
    const int cx = static_cast<int>(std::floor(x));
    const int cy = static_cast<int>(std::floor(y));
    nearest = 1e9;
    second = 1e9;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // The wrapped cell picks the random values, while the unwrapped one places the point.
            // A point just left of the picture thus repeats the one inside its right edge, and
            // distances stay continuous across the seam.
            const int gx = wrapped(cx + dx, period);
            const int gy = wrapped(cy + dy, period);
            const double px = cx + dx + 0.15 + 0.7 * hash(gx, gy, seed);
            const double py = cy + dy + 0.15 + 0.7 * hash(gx, gy, seed + 7);
            const double d = std::hypot(x - px, y - py);
            if (d < nearest) {
                // The old nearest moves down to second before it is overwritten; shade follows the
                // nearest point, giving one value for its whole cell.
                second = nearest;
                nearest = d;
                shade = hash(gx, gy, seed + 13);
            } else if (d < second) {
                second = d;
            }
        }
    }
}

Rgb grass(double u, double v) {
    const double patches = clouds(u, v, 6, 11);
    // Blades: thin streaks that run mostly up and down.
    const double blades = noise(u * 1.0, v, 64, 12) * 0.6 + noise(u, v * 1.0, 128, 13) * 0.4;
    // The eighth power leaves narrow peaks: a sine of 0.5 falls to about 0.004. The noise bends
    // the streaks sideways.
    const double streak =
        std::pow(std::abs(std::sin((u * 96 + noise(u, v, 8, 14) * 6) * std::numbers::pi)), 8);
    Rgb colour = mix({78, 160, 58}, {132, 204, 84}, patches);
    colour = mix(colour, {52, 120, 40}, streak * 0.45 * blades);
    return colour;
}

Rgb sand(double u, double v) {
    const double dunes = clouds(u, v, 4, 21);
    // Speckles sit on a fixed 512 x 512 grid, so at side 1024 each covers 2 x 2 pixels.
    const double grain = hash(static_cast<int>(u * 512), static_cast<int>(v * 512), 22);
    Rgb colour = mix({222, 196, 138}, {240, 222, 170}, dunes);
    if (grain > 0.93) {
        colour = mix(colour, {170, 140, 90}, 0.6);
    } else if (grain < 0.04) {
        colour = mix(colour, {255, 250, 230}, 0.7);
    }
    return colour;
}

Rgb water(double u, double v) {
    const double depth = clouds(u, v, 4, 31);
    const double wave = std::sin((v * 12 + noise(u, v, 6, 32) * 2.5) * 2 * std::numbers::pi);
    Rgb colour = mix({40, 120, 210}, {80, 170, 235}, depth);
    if (wave > 0.92) {
        // Foam fades in over the top of the wave: 0.92 adds none, 0.96 half and 1 the full foam
        // colour.
        colour = mix(colour, {210, 238, 252}, (wave - 0.92) / 0.08);
    }
    return colour;
}

Rgb stones(double u, double v) {
    double nearest = 0;
    double second = 0;
    double shade = 0;
    cellDistances(u, v, 10, 41, nearest, second, shade);
    // Zero where two points are equally near, which is the border between two stones; below 0.08
    // the colour darkens towards the joint.
    const double edge = second - nearest;
    Rgb colour = mix({128, 124, 118}, {196, 190, 182}, shade);
    colour = mix(colour, {235, 232, 226}, std::max(0.0, 0.35 - nearest) * 0.6);
    if (edge < 0.08) {
        colour = mix({60, 58, 56}, colour, edge / 0.08);
    }
    return colour;
}

Rgb flowers(double u, double v) {
    Rgb colour = grass(u, v);
    double nearest = 0;
    double second = 0;
    double shade = 0;
    cellDistances(u, v, 16, 51, nearest, second, shade);
    const Rgb petals[] = {{255, 111, 145}, {255, 210, 58}, {255, 255, 255}, {170, 120, 240}};
    if (nearest < 0.12) {
        colour = {250, 200, 40}; // the middle of the flower
    } else if (nearest < 0.3) {
        // shade can be exactly 1, so a factor of 4 would index past the four petals; 3.999 stops
        // at 3.
        colour = petals[static_cast<int>(shade * 3.999)];
    }
    return colour;
}

Rgb tarmac(double u, double v) {
    const double wear = clouds(u, v, 5, 61);
    const double grain = hash(static_cast<int>(u * 512), static_cast<int>(v * 512), 62);
    Rgb colour = mix({62, 62, 66}, {92, 92, 96}, wear);
    colour = mix(colour, {150, 150, 150}, grain > 0.9 ? 0.5 : 0.0);
    colour = mix(colour, {30, 30, 32}, grain < 0.06 ? 0.5 : 0.0);
    return colour;
}

} // namespace

std::vector<std::uint8_t> paintTexture(TextureKind kind, int side) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Dividing by side keeps u below 1: side 4 gives 0, 0.25, 0.5, 0.75. The next copy
            // then continues at 0 without a doubled column.
            const double u = static_cast<double>(x) / side;
            const double v = static_cast<double>(y) / side;
            Rgb colour{};
            switch (kind) {
            case TextureKind::Grass:
                colour = grass(u, v);
                break;
            case TextureKind::Sand:
                colour = sand(u, v);
                break;
            case TextureKind::Water:
                colour = water(u, v);
                break;
            case TextureKind::Stones:
                colour = stones(u, v);
                break;
            case TextureKind::Flowers:
                colour = flowers(u, v);
                break;
            case TextureKind::Tarmac:
                colour = tarmac(u, v);
                break;
            }
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * side + x) * 4];
            // Clamped first, because converting an out-of-range double to a byte is undefined.
            p[0] = static_cast<std::uint8_t>(std::clamp(colour.r, 0.0, 255.0));
            p[1] = static_cast<std::uint8_t>(std::clamp(colour.g, 0.0, 255.0));
            p[2] = static_cast<std::uint8_t>(std::clamp(colour.b, 0.0, 255.0));
            p[3] = 255;
        }
    }
    return pixels;
}
