// A phone photo of a drawing loaded on the track and vehicle picture pages becomes the sheet
// alone, upright, with even white paper; scans, screenshots and photos without a clear sheet
// come through exactly as they are, without a word to the child.

#include "gfx/PaperCapture.h"
#include "gfx/GLTexture.h"
#include "gfx/PictureFiles.h"
#include "sculpt/GSculptProject.h"
#include "sculpt/ReliefMesh.h"
#include "support/PaperPhotos.h"
#include "support/PictureFixtures.h"
#include "support/TrackEditorDriver.h"
#include "vehicle/G3DModelEditorWidget.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr float kFlightSeconds = 0.6f;

constexpr const PhoneShot& kPortrait = kPortraitShot;
constexpr const PhoneShot& kLandscape = kLandscapeShot;

// An RGBA picture, top row first, as a page holds it.
struct Held {
    const std::uint8_t* pixels = nullptr;
    int stride = 0; // pixels a row
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    const std::uint8_t* at(float u, float v) const {
        const int x = left + std::clamp(static_cast<int>(u * width), 0, width - 1);
        const int y = top + std::clamp(static_cast<int>(v * height), 0, height - 1);
        return &pixels[(static_cast<std::size_t>(y) * stride + x) * 4];
    }
    float grey(float u, float v) const {
        const std::uint8_t* p = at(u, v);
        return (p[0] + p[1] + p[2]) / 3.0f;
    }
};

// The opaque part of a page's picture: the picture loaded, without the transparent padding.
Held opaquePart(const GLTexture& texture) {
    Held held{texture.pixels.data(), texture.width, texture.width, texture.height, 0, 0};
    for (int y = 0; y < texture.height; ++y) {
        for (int x = 0; x < texture.width; ++x) {
            if (texture.pixels[(static_cast<std::size_t>(y) * texture.width + x) * 4 + 3] != 0) {
                held.left = std::min(held.left, x);
                held.top = std::min(held.top, y);
                held.width = std::max(held.width, x + 1);
                held.height = std::max(held.height, y + 1);
            }
        }
    }
    held.width -= held.left;
    held.height -= held.top;
    return held;
}

// The centre of the dark pixels near where a corner mark should be, as shares of the picture.
SheetPoint darkCentre(const Held& picture, SheetPoint near) {
    double sumX = 0;
    double sumY = 0;
    int count = 0;
    const int reach = picture.width / 10;
    const int cx = static_cast<int>(near.x * picture.width);
    const int cy = static_cast<int>(near.y * picture.height);
    for (int y = std::max(0, cy - reach); y < std::min(picture.height, cy + reach); ++y) {
        for (int x = std::max(0, cx - reach); x < std::min(picture.width, cx + reach); ++x) {
            const std::uint8_t* p =
                &picture.pixels[(static_cast<std::size_t>(picture.top + y) * picture.stride +
                                 picture.left + x) *
                                4];
            if (p[0] + p[1] + p[2] < 3 * 90) {
                sumX += x + 0.5;
                sumY += y + 0.5;
                ++count;
            }
        }
    }
    if (count == 0) {
        return {-1, -1};
    }
    return {static_cast<float>(sumX / count / picture.width),
            static_cast<float>(sumY / count / picture.height)};
}

// The photographed sheet became the drawing: A4 and upright as photographed, marks where they
// belong, even white paper, and the red still red.
void expectStraightened(const Held& picture, const PhoneShot& shot) {
    ASSERT_EQ(picture.width > picture.height, shot.width > shot.height) << "kept as photographed";
    const int longSide = std::max(picture.width, picture.height);
    const int shortSide = std::min(picture.width, picture.height);
    EXPECT_NEAR(static_cast<double>(longSide) / shortSide, std::sqrt(2.0), 0.01);
    const float size = static_cast<float>(std::max(picture.width, picture.height));
    for (const SheetPoint& mark : kCornerMarks) {
        const SheetPoint found = darkCentre(picture, mark);
        EXPECT_LT(std::abs(found.x - mark.x) * picture.width / size, 0.02f)
            << mark.x << "," << mark.y;
        EXPECT_LT(std::abs(found.y - mark.y) * picture.height / size, 0.02f)
            << mark.x << "," << mark.y;
    }
    float darkest = 255;
    float brightest = 0;
    for (const SheetPoint& paper : kBarePaper) {
        const float grey = picture.grey(paper.x, paper.y);
        darkest = std::min(darkest, grey);
        brightest = std::max(brightest, grey);
    }
    EXPECT_LT(brightest - darkest, 8.0f);
    EXPECT_GT(darkest, 235.0f) << "white paper";
    for (const SheetPoint& paper : kBarePaper) {
        const std::uint8_t* p = picture.at(paper.x, paper.y);
        EXPECT_EQ(std::min({p[0], p[1], p[2]}), 255) << "pure white: " << paper.x << "," << paper.y;
    }
    const std::uint8_t* red = picture.at(kRedDisc.x, kRedDisc.y);
    EXPECT_GT(red[0], 150);
    EXPECT_LT(red[1], 110);
    EXPECT_LT(red[2], 110);
}

class PaperCaptureTest : public ::testing::Test, public TrackEditorDriver {
protected:
    fs::path phonePhoto(const PhoneShot& shot) {
        const fs::path path = base / "phone.jpg";
        writePhoneShot(path, shot);
        return path;
    }
    static void expectCorners(const PaperCaptureResult& capture, const PhoneShot& shot) {
        ASSERT_TRUE(capture.changed);
        const float near = 0.02f * static_cast<float>(std::max(shot.width, shot.height));
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(capture.corners[i].x, shot.sheet[i].x, near) << i;
            EXPECT_NEAR(capture.corners[i].y, shot.sheet[i].y, near) << i;
        }
    }
};

} // namespace

TEST_F(PaperCaptureTest, APortraitPhoneShotOnTheTrackPageBecomesTheStraightEvenSheet) {
    ASSERT_TRUE(openNewTrack());
    ASSERT_TRUE(editor().picturePage.importPicture(phonePhoto(kPortrait).string()));
    expectCorners(track().paperCapture, kPortrait);
    // The sheet lies centred in the track's square picture, transparent around it.
    const GLTexture& picture = track().picture;
    const Held held = opaquePart(picture);
    EXPECT_EQ(held.left, (picture.width - held.width) / 2);
    expectStraightened(held, kPortrait);
    // What is saved is the straightened sheet.
    const DecodeResult saved =
        decodePng((track().currentFolder() / "landscape.png").string(), false, false);
    ASSERT_TRUE(saved.picture);
    EXPECT_EQ(saved.picture->pixels, picture.pixels);
}

TEST_F(PaperCaptureTest, ALandscapePhoneShotOnTheVehiclePageBecomesTheStraightEvenSheet) {
    start();
    app->createProject(NewProject::vehicle);
    frames(1, kFlightSeconds);
    ASSERT_EQ(app->currentScreen, &app->vehicleEditor);
    G3DModelProject& vehicle = *app->vehicleEditor.project;
    ASSERT_TRUE(app->vehicleEditor.picturePage.importPicture(phonePhoto(kLandscape).string()));
    expectCorners(vehicle.paperCapture, kLandscape);
    // The sheet lies in the top left of the vehicle's picture, padded to powers of two.
    const GLTexture& picture = vehicle.picture;
    const Held held = opaquePart(picture);
    EXPECT_EQ(held.left, 0);
    EXPECT_EQ(held.top, 0);
    expectStraightened(held, kLandscape);
    const DecodeResult saved =
        decodePng((vehicle.projectsPath / "landscape.png").string(), false, false);
    ASSERT_TRUE(saved.picture);
    EXPECT_EQ(saved.picture->pixels, picture.pixels);
}

TEST_F(PaperCaptureTest, PicturesWithoutAClearSheetComeThroughUntouchedAndUnremarked) {
    const struct {
        const char* name;
        RgbPicture picture;
    } cases[] = {
        {"scan", scannedDrawing(600, 848)},
        {"screenshot", screenshot(800, 600)},
        {"no page", emptyTable(800, 600)},
        // Under a quarter of the photo.
        {"small sheet", photographedDrawing(800, 600,
                                            {PhotoPoint{300, 200}, PhotoPoint{480, 210},
                                             PhotoPoint{470, 420}, PhotoPoint{310, 400}})},
        // A long thin strip across the whole photo, nothing like a sheet.
        {"strip", photographedDrawing(800, 600,
                                      {PhotoPoint{-50, 260}, PhotoPoint{850, 190},
                                       PhotoPoint{850, 290}, PhotoPoint{-50, 360}})},
    };
    ASSERT_TRUE(openNewTrack());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = base / (std::string(c.name) + ".jpg");
        writeJpegPhoto(path, c.picture, 1);
        DecodeResult decoded = decodePicture(path.string());
        ASSERT_TRUE(decoded.picture);
        const std::vector<std::uint8_t> before = decoded.picture->pixels;
        EXPECT_FALSE(capturePaper(*decoded.picture).changed);
        EXPECT_EQ(decoded.picture->pixels, before);
        EXPECT_EQ(decoded.picture->width, c.picture.width);

        testing::internal::CaptureStderr();
        EXPECT_TRUE(editor().picturePage.importPicture(path.string()));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(track().paperCapture.changed);
    }
}

TEST_F(PaperCaptureTest, GivenCornersStraightenTheSheetAndCornersOfNoSheetShapeChangeNothing) {
    writePhoneShot(base / "phone.jpg", kPortrait);
    const auto decode = [&] { return decodePicture((base / "phone.jpg").string()); };
    SheetCorners atSheet;
    for (std::size_t i = 0; i < atSheet.size(); ++i) {
        atSheet[i] = {kPortrait.sheet[i].x, kPortrait.sheet[i].y};
    }
    DecodeResult given = decode();
    ASSERT_TRUE(given.picture);
    const PaperCaptureResult straightened =
        capturePaper(*given.picture, {PaperTreatment::straighten, atSheet});
    ASSERT_TRUE(straightened.changed);
    EXPECT_TRUE(straightened.photo.pixels.empty()) << "the caller has the photo already";
    // Top row first, as a page holds it.
    std::vector<std::uint8_t> topDown(given.picture->pixels.size());
    const std::size_t rowBytes = static_cast<std::size_t>(given.picture->width) * 4;
    for (int y = 0; y < given.picture->height; ++y) {
        std::copy_n(&given.picture->pixels[(given.picture->height - 1 - y) * rowBytes], rowBytes,
                    &topDown[y * rowBytes]);
    }
    expectStraightened(Held{topDown.data(), given.picture->width, 0, 0, given.picture->width,
                            given.picture->height},
                       kPortrait);

    SheetCorners crossing = atSheet;
    std::swap(crossing[1], crossing[2]);
    SheetCorners mirrored = {atSheet[0], atSheet[3], atSheet[2], atSheet[1]};
    SheetCorners tiny = {PicturePoint{10, 10}, PicturePoint{30, 10}, PicturePoint{30, 30},
                         PicturePoint{10, 30}};
    SheetCorners outside = atSheet;
    outside[2].x = 900;
    const struct {
        const char* name;
        PaperRequest request;
        bool found;
    } unchanged[] = {
        {"kept as taken", {PaperTreatment::keep, std::nullopt}, true},
        {"kept at given corners", {PaperTreatment::keep, atSheet}, true},
        {"crossing", {PaperTreatment::straighten, crossing}, false},
        {"mirrored", {PaperTreatment::straighten, mirrored}, false},
        {"tiny", {PaperTreatment::straighten, tiny}, false},
        {"outside the photo", {PaperTreatment::straighten, outside}, false},
    };
    for (const auto& c : unchanged) {
        SCOPED_TRACE(c.name);
        DecodeResult decoded = decode();
        ASSERT_TRUE(decoded.picture);
        const std::vector<std::uint8_t> before = decoded.picture->pixels;
        const PaperCaptureResult result = capturePaper(*decoded.picture, c.request);
        EXPECT_FALSE(result.changed);
        EXPECT_EQ(result.found, c.found);
        EXPECT_EQ(decoded.picture->pixels, before);
    }
}

TEST_F(PaperCaptureTest, ASculptureOfAPhotographedBugKeepsTheColouredShapeAndNoPaper) {
    writePhoneShot(base / "phone.jpg", kPortrait);
    GSculptProject sculpture;
    ASSERT_TRUE(sculpture.loadFromFile(base / "phone.jpg", G3DModelProject::FileMode::pictureFile));
    ASSERT_TRUE(sculpture.paperCapture.changed);
    sculpture.resetModel();
    ASSERT_EQ(sculpture.silhouetteThreshold, 1.0f) << "a new sculpture's threshold";
    const GLTexture& picture = sculpture.picture;
    const Held sheet = opaquePart(picture);
    ASSERT_EQ(sheet.left, 0);
    ASSERT_EQ(sheet.top, 0);

    const auto mesh = std::make_unique<ReliefMesh>();
    mesh->build(sculpture);
    // Each quad of the mesh, by the grid vertex at its lower left: both its triangles have it as
    // their lowest x and y.
    std::set<std::pair<int, int>> quads;
    for (int tile = 0; tile < ReliefMesh::kTileCount; ++tile) {
        const float* positions = mesh->positions(tile);
        const std::uint16_t* indices = mesh->indices(tile);
        for (int t = 0; t < mesh->triangles(tile); ++t) {
            float x = 2;
            float y = 2;
            for (int e = 0; e < 3; ++e) {
                x = std::min(x, positions[3 * indices[3 * t + e]]);
                y = std::min(y, positions[3 * indices[3 * t + e] + 1]);
            }
            quads.insert({static_cast<int>(std::lround(x * ReliefMesh::kGridCells)),
                          static_cast<int>(std::lround(y * ReliefMesh::kGridCells))});
        }
    }
    // The picture spreads over the grid: vertex (c, g) shows the texel nearest (c, 2048 - g) x
    // (W, H) / 2048, rows counted from the top. Within the sheet (less a border where the table
    // may show), a quad over the drawing's colours must be there and one over paper not; a quad
    // within 2 % of the drawing's edges may go either way.
    // How many of the points of a 9 x 9 lattice up to `reach` around the point are drawn on:
    // fine enough not to miss the thin line.
    const auto drawnAround = [](float u, float v, float reach) {
        int drawn = 0;
        for (int i = -4; i <= 4; ++i) {
            for (int j = -4; j <= 4; ++j) {
                drawn += drawnAt({u + reach * i / 4, v + reach * j / 4}) ? 1 : 0;
            }
        }
        return drawn;
    };
    int shape = 0;
    int shapeKept = 0;
    int paper = 0;
    int paperKept = 0;
    constexpr int kGrid = ReliefMesh::kGridCells;
    for (int g = 0; g < kGrid; ++g) {
        const int texelY =
            GSculptProject::nearestIndex(1.0f - static_cast<float>(g) / kGrid, picture.height);
        for (int c = 0; c < kGrid; ++c) {
            const int texelX =
                GSculptProject::nearestIndex(static_cast<float>(c) / kGrid, picture.width);
            const float u = (texelX + 0.5f) / sheet.width;
            const float v = (texelY + 0.5f) / sheet.height;
            if (texelX >= sheet.width || texelY >= sheet.height || u < 0.03f || u > 0.97f ||
                v < 0.03f || v > 0.97f) {
                continue;
            }
            const bool kept = quads.count({c, g}) != 0;
            if (drawnAround(u, v, 0.02f) == 0) {
                ++paper;
                paperKept += kept ? 1 : 0;

            } else if (drawnAround(u, v, 0.015f) == 81) {
                ++shape;
                shapeKept += kept ? 1 : 0;
            }
        }
    }
    ASSERT_GT(paper, 100000);
    ASSERT_GT(shape, 5000);
    EXPECT_EQ(paperKept, 0) << "of " << paper << " paper quads";
    EXPECT_GT(shapeKept, shape * 99 / 100) << "of " << shape << " shape quads";
}
