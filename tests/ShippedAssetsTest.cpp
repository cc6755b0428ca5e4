// The atlases and fonts the build makes from assets/, as the program loads them.

#include "platform/BaseFolder.h"
#include "support/AppDriver.h"
#include "support/GLTestContext.h"
#include "ui/BitmapFont.h"
#include "ui/ImageAtlas.h"
#include "ui/UiSkin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

const std::array<const char*, 7> kAtlases = {"Marrowby_RGBA", "Marrowby2_RGBA", "UI2Desktop_RGBA",
                                             "Code_RGBA",     "Hand_RGBA",      "Model_RGBA",
                                             "Credits_RGBA"};

class ShippedAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGLContext();
        setBaseFolder(QUILLORY_RUNTIME_DIR);
    }

    // The atlas as loaded from the runtime folder, with its pixels (the program's own cache
    // keeps them only for the atlases it reads later).
    static const ImageAtlas& shippedAtlas(const std::string& name) {
        static std::map<std::string, std::unique_ptr<ImageAtlas>> loaded;
        std::unique_ptr<ImageAtlas>& atlas = loaded[name];
        if (!atlas) {
            atlas = std::make_unique<ImageAtlas>();
            loadAtlas(
                (std::filesystem::path(QUILLORY_RUNTIME_DIR) / "Icons" / name / name).string(),
                *atlas);
        }
        return *atlas;
    }

    static const std::uint8_t* pixel(const ImageAtlas& atlas, int x, int y) {
        return atlas.pixels.data() + (static_cast<std::size_t>(y) * atlas.imageWidth + x) * 4;
    }

    // True when some pixel of the rectangle (low-res units, either order) is not transparent.
    static bool showsSomething(const ImageAtlas& atlas, int left, int top, int right, int bottom) {
        const int k = atlas.pixelsPerUnit;
        for (int y = k * std::min(top, bottom); y < k * std::max(top, bottom); ++y) {
            for (int x = k * std::min(left, right); x < k * std::max(left, right); ++x) {
                if (pixel(atlas, x, y)[3] != 0) {
                    return true;
                }
            }
        }
        return false;
    }

    // The icon of Marrowby_RGBA covers every texel that linear filtering reads for texture
    // coordinates u0..u1 x v0..v1 of the picture.
    static void expectCovers(const char* name, double u0, double v0, double u1, double v1) {
        const ImageAtlas& atlas = shippedAtlas("Marrowby_RGBA");
        const GIcon* icon = findIcon("Marrowby_RGBA", name);
        ASSERT_NE(icon, nullptr) << name;
        const int units = atlas.imageWidth / atlas.pixelsPerUnit;
        // A coordinate on a texel edge reads the texels on both sides of it.
        const int left = static_cast<int>(u0 * units) - 1;
        const int top = static_cast<int>(v0 * units) - 1;
        const int right = static_cast<int>(u1 * units) + 1;
        const int bottom = static_cast<int>(v1 * units) + 1;
        EXPECT_LE(icon->left, left) << name;
        EXPECT_LE(icon->top, top) << name;
        EXPECT_GE(icon->right, right) << name;
        EXPECT_GE(icon->bottom, bottom) << name;
    }
};

} // namespace

TEST_F(ShippedAssetsTest, EveryIconLiesInsideItsPictureAndShowsSomething) {
    for (const char* name : kAtlases) {
        const ImageAtlas* atlas = &shippedAtlas(name);
        ASSERT_NE(atlas->texture, nullptr) << name;
        for (const auto& [iconName, icon] : atlas->icons) {
            const int x0 = std::min(icon->left, icon->right);
            const int y0 = std::min(icon->top, icon->bottom);
            EXPECT_TRUE(
                atlas->containsCorners(x0, y0, x0 + icon->width() - 1, y0 + icon->height() - 1))
                << name << " " << iconName;
            // The blank cursor is meant to show nothing.
            EXPECT_TRUE(iconName == "cursorBlank" ||
                        showsSomething(*atlas, icon->left, icon->top, icon->right, icon->bottom))
                << name << " " << iconName << " is empty";
        }
        // Plain-colour rectangles sample the opaque white texel at the origin.
        for (int channel = 0; channel < 4; ++channel) {
            EXPECT_EQ(pixel(*atlas, 0, 0)[channel], 255) << name;
            EXPECT_EQ(pixel(*atlas, 1, 1)[channel], 255) << name;
        }
    }
}

TEST_F(ShippedAssetsTest, FixedPlacesReadTheirPictures) {
    // The road mask's colour ramp: one column, from off road at the top to road at the bottom.
    expectCovers("roadMaskRamp", 255.0 / 256, 57.0 / 128, 255.0 / 256, 0.689453125);
    const ImageAtlas& atlas = shippedAtlas("Marrowby_RGBA");
    const int column = atlas.imageWidth * 255 / 256;
    const std::uint8_t* offRoad = pixel(atlas, column, atlas.imageHeight * 57 / 128);
    const std::uint8_t* road = pixel(atlas, column, static_cast<int>(atlas.imageHeight * 0.689));
    EXPECT_GT(offRoad[3], road[3]) << "the off-road end of the ramp is the stronger wash";

    // The off-road hatch: a patch 3/64 of the picture wide and high.
    const double hatchU = 975.0 / 1024;
    const double hatchV = 349.0 / 1024;
    expectCovers("offRoadHatch", hatchU, hatchV, hatchU + 3.0 / 64, hatchV + 3.0 / 64);
}

TEST_F(ShippedAssetsTest, CursorHotSpotsLieOnTheirPictures) {
    for (const UiSkin::CursorSource& source : UiSkin::cursorSources()) {
        const GIcon* icon = findIcon("UI2Desktop_RGBA", source.name);
        ASSERT_NE(icon, nullptr) << source.name;
        EXPECT_TRUE(source.hotX >= std::min(icon->left, icon->right) &&
                    source.hotX < std::max(icon->left, icon->right) &&
                    source.hotY >= std::min(icon->top, icon->bottom) &&
                    source.hotY < std::max(icon->top, icon->bottom))
            << source.name << " hot spot " << source.hotX << ", " << source.hotY;
    }
}

TEST_F(ShippedAssetsTest, SkinHasEveryPieceCursorAndFont) {
    const UiSkin& skin = uiSkin();
    for (const PanelPieces* set :
         {&skin.mainPanel, &skin.sunk, &skin.radius3, &skin.radius5, &skin.radius7}) {
        for (const GIcon* piece : {set->topLeft, set->top, set->topRight, set->left, set->right,
                                   set->bottomLeft, set->bottom, set->bottomRight}) {
            EXPECT_NE(piece, nullptr);
        }
        EXPECT_EQ(set->centre != nullptr, set == &skin.radius5);
    }
    for (const UiSkin::CursorSource& source : UiSkin::cursorSources()) {
        const Cursor& cursor = skin.*source.field;
        EXPECT_NE(cursor.icon, nullptr) << source.name;
        EXPECT_NE(cursor.handle, nullptr) << source.name;
        EXPECT_EQ(cursor.hotspotX, 2 * source.hotX) << source.name;
    }
    const std::tuple<const BitmapFont*, int, const char*> fonts[] = {
        {&skin.arial7Bold, 3, "Marrowby_RGBA"},
        {&skin.arial9Bold, 4, "Marrowby_RGBA"},
        {&skin.arial11Bold, 5, "Marrowby_RGBA"},
        {&skin.courier8, 5, "Code_RGBA"}};
    for (const auto& [font, spaceWidth, atlasName] : fonts) {
        EXPECT_EQ(font->spaceWidth, spaceWidth);
        EXPECT_GT(font->lineHeight, 0);
        int glyphs = 0;
        for (int code = 33; code <= 126; ++code) {
            const std::optional<Glyph>& glyph = font->glyphs[static_cast<std::size_t>(code)];
            if (glyph) {
                ++glyphs;
                EXPECT_TRUE(showsSomething(shippedAtlas(atlasName), glyph->left, glyph->top,
                                           glyph->right, glyph->bottom))
                    << "glyph " << code;
            }
        }
        EXPECT_EQ(glyphs, 94);
    }
    EXPECT_LT(textWidth(skin.arial7Bold, "Quillory"), textWidth(skin.arial11Bold, "Quillory"));
    EXPECT_EQ(textWidth(skin.courier8, "iiii"), textWidth(skin.courier8, "WWWW"));
}

TEST(ShippedAssets, EveryIconTheProgramAsksForIsShipped) {
    // Every screen looks its icons up while it is built, so building the application asks for
    // every name the program uses.
    AppDriver driver;
    driver.start();
    driver.frames(2);
    std::vector<std::string> missing;
    for (const std::string& name : missingIcons()) {
        const std::string atlas = name.substr(0, name.find('/'));
        if (std::find(kAtlases.begin(), kAtlases.end(), atlas) != kAtlases.end()) {
            missing.push_back(name);
        }
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}
