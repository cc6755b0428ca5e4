/*
 * Builds pictures, a vehicle and a track in memory, and measures what the card and the matrices
 * make of them. Both project makers go through fillPicture, which fills the pixels in memory and
 * uploads them, and only then derive the thumbnail from the finished picture. mipmapLag works the
 * other way: it reads the levels back from the card and compares them with means it computes
 * itself. The texture calls need a current GL context; projectToScreen is plain arithmetic.
 */
#include "support/RenderFixtures.h"

#include "gfx/BoundTexture.h"
#include "gfx/GLTexture.h"
#include "gfx/TexturePixels.h"
#include "platform/BaseFolder.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Every mipmap level of a picture on the card below level 0, RGBA, level 1 first.
std::vector<std::vector<std::uint8_t>> lowerLevels(GLTexture& picture) {
    std::vector<std::vector<std::uint8_t>> levels;
    bindTexture(&picture);
    // Runs until both sides have shifted down to nothing, so a 4 x 1 picture gives 2 x 1 and 1 x 1
    // and stops at level 3. The shorter side is held at 1 meanwhile.
    for (int level = 1; (picture.width >> level) > 0 || (picture.height >> level) > 0; ++level) {
        const int width = std::max(1, picture.width >> level);
        const int height = std::max(1, picture.height >> level);
        levels.emplace_back(static_cast<std::size_t>(width) * height * 4);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, levels.back().data());
    }
    return levels;
}

} // namespace

double mipmapLag(GLTexture& picture) {
    const std::vector<std::vector<std::uint8_t>> levels = lowerLevels(picture);
    int width = picture.width;
    int height = picture.height;
    std::vector<std::uint8_t> top(static_cast<std::size_t>(width) * height * 4);
    bindTexture(&picture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, top.data());
    // The exact means of the level-0 texels under each texel, halved level by level; a side one
    // texel across stays one across, as the card's levels do.
    std::vector<float> means(top.begin(), top.end());
    // Below any real result, so a 1 x 1 picture, which has no lower levels, counts as up to date.
    double largest = -1.0;
    for (std::size_t level = 0; level < levels.size(); ++level) {
        const int halfWidth = std::max(1, width / 2);
        const int halfHeight = std::max(1, height / 2);
        std::vector<float> half(static_cast<std::size_t>(halfWidth) * halfHeight * 4);
        for (int y = 0; y < halfHeight; ++y) {
            for (int x = 0; x < halfWidth; ++x) {
                for (int c = 0; c < 4; ++c) {
                    float sum = 0.0f;
                    // Clamping to the last row or column counts a side one texel across twice, so
                    // that the sum still has four terms and dividing by 4 gives the mean.
                    for (const int row :
                         {std::min(2 * y, height - 1), std::min(2 * y + 1, height - 1)}) {
                        for (const int column :
                             {std::min(2 * x, width - 1), std::min(2 * x + 1, width - 1)}) {
                            sum += means[(static_cast<std::size_t>(row) * width + column) * 4 + c];
                        }
                    }
                    half[(static_cast<std::size_t>(y) * halfWidth + x) * 4 + c] = sum / 4.0f;
                }
            }
        }
        // The unrounded means go on to the next level, so rounding on the card never enters the
        // expected values.
        means = std::move(half);
        width = halfWidth;
        height = halfHeight;
        // Index 0 is mipmap level 1, which may be off by 1; index 2 may be off by 3. A stored 101
        // against a mean of 100.5 gives 0.5 - 1 = -0.5, which is no lag.
        const double rounding = static_cast<double>(level + 1);
        for (std::size_t i = 0; i < means.size(); ++i) {
            largest = std::max(largest, std::abs(levels[level][i] - means[i]) - rounding);
        }
    }
    return largest;
}

void useRuntimeAtlases() {
    setBaseFolder(QUILLORY_RUNTIME_DIR);
}

void fillPicture(GLTexture& texture, int side, PictureColour colour, PictureColour border) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * 4);
    // Whole texels: a side of 1024 gives a frame of 64, and a side under 16 gives none.
    const int frame = side / 16;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool inFrame = x < frame || y < frame || x >= side - frame || y >= side - frame;
            const PictureColour& c = inFrame ? border : colour;
            std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * side + x) * 4];
            pixel[0] = c.red;
            pixel[1] = c.green;
            pixel[2] = c.blue;
            pixel[3] = 255;
        }
    }
    adoptPixels(texture, side, side, std::move(pixels));
    // The local vector has been moved away by now, so the upload reads the texture's own copy.
    texture.uploadPixels(texture.pixels.data());
}

std::unique_ptr<G3DModelProject> makeVehicle(PictureColour colour, bool mesh) {
    auto vehicle = std::make_unique<G3DModelProject>();
    fillPicture(vehicle->picture, 1024, colour, colour);
    vehicle->pictureLoaded = true;
    vehicle->copyPictureToThumbnail();
    if (mesh) {
        const int a = vehicle->addVertex({-0.4f, -0.3f, 0.0f});
        const int b = vehicle->addVertex({0.4f, -0.3f, 0.0f});
        const int c = vehicle->addVertex({0.0f, 0.3f, 0.0f});
        const int apex = vehicle->addVertex({0.0f, 0.0f, 0.3f});
        // The three sides run round the base and share the apex, each counter-clockwise seen from
        // outside. The base itself gets no triangle, so the shape is open below.
        vehicle->addTriangle(0, a, b, apex);
        vehicle->addTriangle(0, b, c, apex);
        vehicle->addTriangle(0, c, a, apex);
    }
    return vehicle;
}

std::unique_ptr<GMapProject> makeTrack(PictureColour colour) {
    auto track = std::make_unique<GMapProject>(nullptr);
    track->createNew("2026-01-02_00001_track");
    fillPicture(track->picture, 1024, colour, {70, 50, 30});
    GLTexture::makeThumbnail(track->picture, track->thumbnail, 1024, 1024);
    track->pictureLoaded = true;
    track->setDefaults();
    return track;
}

bool projectToScreen(const Matrix4& modelView, const Matrix4& projection, const float viewport[4],
                     Vec3 p, int& x, int& y) {
    const float point[4] = {p.x, p.y, p.z, 1.0f};
    float eye[4];
    float clip[4];
    transformPoint(modelView, point, eye);
    transformPoint(projection, eye, clip);
    // Must come before the divisions below: w is zero in the eye's plane and negative behind it,
    // where dividing would mirror the point onto the screen.
    if (clip[3] <= 0.0f) {
        return false;
    }
    // Maps -1..1 to the viewport and cuts off the fraction. With a viewport of 0, 600, 800, -600,
    // the centre of the view lands at (400, 300) and its top edge at y = 0, because the negative
    // height turns y downwards.
    x = static_cast<int>(viewport[0] + (clip[0] / clip[3] + 1.0f) * 0.5f * viewport[2]);
    y = static_cast<int>(viewport[1] + (clip[1] / clip[3] + 1.0f) * 0.5f * viewport[3]);
    return true;
}
