/*
 * Computes pictures pixel by pixel from one drawing defined in shares of the sheet, so a photo, a
 * scan and a screenshot show the same marks and colours at different sizes. Photos work backwards:
 * each photo pixel is mapped to a place on the sheet, and what falls outside becomes table. Noise
 * starts from the same state in each picture, so the same arguments give the same pixels. Phone
 * shots are then turned sideways and written with the orientation that undoes the turn.
 */
#include "support/PaperPhotos.h"

#include "support/PictureFixtures.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>

namespace {

struct Colour {
    float r = 0;
    float g = 0;
    float b = 0;
};

// Repeatable noise in -1..1.
class Noise {
public:
    // Relies on unsigned arithmetic wrapping. The upper 24 bits fit a float exactly: 0 gives -1,
    // 2^23 gives 0, and the largest value stays just below 1.
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    std::uint32_t state = 12345u;
};

// The drawing at (u, v), shares of the sheet's width and height.
Colour drawingAt(float u, float v) {
    // The first match wins, so a shape tested earlier covers a later one.
    for (const SheetPoint& mark : kCornerMarks) {
        if (std::abs(u - mark.x) < 0.035f && std::abs(v - mark.y) < 0.025f) {
            return {20, 20, 20};
        }
    }
    const float du = u - kRedDisc.x;
    // Scaled by an A4 sheet's height over its width, so that the disc is round on paper, with a
    // radius of a tenth of the width. A point 0.07 below the middle gives 0.099 and is inside;
    // 0.08 gives 0.113 and is outside.
    const float dv = (v - kRedDisc.y) * 1.414f;
    if (du * du + dv * dv < 0.01f) {
        return {210, 40, 40};
    }
    if (u > 0.55f && u < 0.75f && v > 0.6f && v < 0.75f) {
        return {60, 170, 60};
    }
    if (u > 0.25f && u < 0.75f && std::abs(v - (0.5f + 0.08f * std::sin(12.0f * u))) < 0.006f) {
        return {30, 30, 120};
    }
    // Must stay pure white, because drawnAt tells bare paper by exactly this value.
    return {255, 255, 255};
}

Colour tableAt(int x, int y, Noise& noise) {
    const float grain = 25.0f * std::sin(0.05f * x + 3.0f * std::sin(0.01f * y));
    const float speck = 10.0f * noise.next();
    return {70 + grain + speck, 50 + grain * 0.8f + speck, 35 + grain * 0.6f + speck};
}

// Light and grain can push a channel past either end, so it is rounded and clamped before the
// cast: 256.8 becomes 255 and -1.4 becomes 0.
std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

void put(RgbPicture& picture, int x, int y, Colour c) {
    std::uint8_t* p = &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
}

RgbPicture blank(int width, int height) {
    return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
}

// The projective map of the unit square onto a quadrilateral (corners in the order (0,0),
// (1,0), (1,1), (0,1)), as a 3 x 3 matrix by rows.
std::array<double, 9> squareToQuad(const std::array<PhotoPoint, 4>& q) {
    const double dx1 = q[1].x - q[2].x;
    const double dx2 = q[3].x - q[2].x;
    const double dx3 = q[0].x - q[1].x + q[2].x - q[3].x;
    const double dy1 = q[1].y - q[2].y;
    const double dy2 = q[3].y - q[2].y;
    const double dy3 = q[0].y - q[1].y + q[2].y - q[3].y;
    // Zero when the second, third and fourth corners lie on one line, so they must not. For a
    // parallelogram dx3 and dy3 are zero, so g and h are too and the map has no perspective.
    const double det = dx1 * dy2 - dx2 * dy1;
    const double g = (dx3 * dy2 - dx2 * dy3) / det;
    const double h = (dx1 * dy3 - dx3 * dy1) / det;
    return {q[1].x - q[0].x + g * q[1].x,
            q[3].x - q[0].x + h * q[3].x,
            q[0].x,
            q[1].y - q[0].y + g * q[1].y,
            q[3].y - q[0].y + h * q[3].y,
            q[0].y,
            g,
            h,
            1};
}

// The inverse of a 3 x 3 matrix up to a factor (its adjugate), enough for a projective map.
std::array<double, 9> adjugate(const std::array<double, 9>& m) {
    return {m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
            m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
            m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
}

} // namespace

bool drawnAt(SheetPoint p) {
    const Colour c = drawingAt(p.x, p.y);
    return c.r < 255 || c.g < 255 || c.b < 255;
}

RgbPicture photographedDrawing(int width, int height, const std::array<PhotoPoint, 4>& sheet) {
    RgbPicture photo = blank(width, height);
    const std::array<double, 9> toSheet = adjugate(squareToQuad(sheet));
    Noise noise;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            // The adjugate leaves the same factor in w as in the two numerators, so dividing by w
            // cancels it and gives the perspective in one step.
            const double w = toSheet[6] * px + toSheet[7] * py + toSheet[8];
            const double u = (toSheet[0] * px + toSheet[1] * py + toSheet[2]) / w;
            const double v = (toSheet[3] * px + toSheet[4] * py + toSheet[5]) / w;
            const bool onSheet = u >= 0 && u <= 1 && v >= 0 && v <= 1;
            Colour c = onSheet ? drawingAt(static_cast<float>(u), static_cast<float>(v))
                               : tableAt(x, y, noise);
            // The lamp stands at the top left, and its light is warm.
            const float light = 1.0f - 0.3f * (0.6f * x / width + 0.4f * y / height);
            const float grain = 3.0f * noise.next();
            // One grain value for all three channels keeps the noise grey. White paper at the
            // bottom right has light near 0.7, so it comes out at about 178, 164 and 139 before
            // the grain.
            put(photo, x, y,
                {c.r * light + grain, c.g * light * 0.92f + grain, c.b * light * 0.78f + grain});
        }
    }
    return photo;
}

RgbPicture scannedDrawing(int width, int height) {
    RgbPicture scan = blank(width, height);
    Noise noise;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Colour c = drawingAt((x + 0.5f) / width, (y + 0.5f) / height);
            const float grain = 2.0f * noise.next();
            put(scan, x, y, {c.r + grain, c.g + grain, c.b + grain});
        }
    }
    return scan;
}

RgbPicture screenshot(int width, int height) {
    RgbPicture shot = blank(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Colour c = {200, 200, 205};
            // The strict bounds keep the drawing's shares between 0 and 1: at width 1000, x runs
            // from 201 to 989, which gives 1/790 to 789/790.
            if (x > width / 5 && y > height / 10 && x < width - 10 && y < height - 10) {
                // The canvas, with the drawing on it.
                c = drawingAt(static_cast<float>(x - width / 5) / (width * 4 / 5 - 10),
                              static_cast<float>(y - height / 10) / (height * 9 / 10 - 10));
            } else if (x < width / 5 && (y / 40) % 2 == 1 && x > 10 && x < width / 5 - 10) {
                // Every second band of 40 rows is a button. The product is taken before the
                // remainder, so red stays within 60 to 249: band 1 gives 80, and band 11 gives 60
                // + 220 % 190 = 90.
                c = {static_cast<float>(60 + (y / 40) * 20 % 190), 120, 220};
            }
            put(shot, x, y, c);
        }
    }
    return shot;
}

RgbPicture emptyTable(int width, int height) {
    RgbPicture table = blank(width, height);
    Noise noise;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            put(table, x, y, tableAt(x, y, noise));
        }
    }
    return table;
}

RgbPicture storedSideways(const RgbPicture& upright) {
    RgbPicture stored = blank(upright.height, upright.width);
    for (int y = 0; y < stored.height; ++y) {
        for (int x = 0; x < stored.width; ++x) {
            // A stored row is an upright column, counted from the right. For an upright 750 x 1000
            // picture, the stored pixel (0, 0) comes from column 749 of row 0, the top right
            // corner.
            const std::uint8_t* from =
                &upright.rgb[(static_cast<std::size_t>(x) * upright.width + upright.width - 1 - y) *
                             3];
            std::copy(from, from + 3,
                      &stored.rgb[(static_cast<std::size_t>(y) * stored.width + x) * 3]);
        }
    }
    return stored;
}

void writeJpegPhoto(const std::filesystem::path& path, const RgbPicture& picture, int orientation) {
    writeFile(path, withExifOrientation(encodeJpeg(picture.rgb, picture.width, picture.height,
                                                   TJPF_RGB, TJSAMP_420),
                                        orientation, false));
}

void writePhoneShot(const std::filesystem::path& path, const PhoneShot& shot) {
    writeJpegPhoto(path, storedSideways(photographedDrawing(shot.width, shot.height, shot.sheet)),
                   6);
}
