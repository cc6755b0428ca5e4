/*
 * Checks where and in what colour an icon button draws by reading the vertices it leaves in the
 * shared quad batch, with no pixels involved. The fixture binds a texture and empties the batch, a
 * test sets up the button and draws, and the helpers turn the vertices back into rectangles and
 * colours. This works only while nothing flushes the batch between drawing and reading, so the
 * texture a draw will use has to be bound beforehand. Hit testing and hovering are checked on the
 * button's state alone.
 */
#include "gfx/GLTexture.h"
#include "support/GLTestContext.h"
#include "ui/BitmapFont.h"
#include "ui/GIcon.h"
#include "ui/GIconButtonWidget.h"
#include "ui/ImageAtlas.h"
#include "ui/QuadBatch.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One quad of the batch as drawn: its corners and its first vertex's colour.
struct DrawnQuad {
    float left, top, right, bottom;
    int red, green, blue, alpha;
};

// A quad is four vertices, each with two floats of position and four colour bytes, so quad 1
// starts at float 8 and byte 16. The first vertex is the top left corner and the fourth, p[6] and
// p[7], the bottom right. The index is not checked against quadCount.
DrawnQuad quadAt(int index) {
    const QuadBatch& batch = quadBatch();
    const float* p = batch.positions.get() + index * 4 * 2;
    const std::uint8_t* c = batch.colours.get() + index * 4 * 4;
    return {p[0], p[1], p[6], p[7], c[0], c[1], c[2], c[3]};
}

int quadCount() {
    return quadBatch().vertexCount / 4;
}

// A button over (100, 50, 200, 110) and icons on one texture; each test draws into an emptied
// batch and reads the quads back.
struct IconButtonFixture : ::testing::Test {
    // The icons keep a plain pointer to this texture, so it has to outlive each draw that uses
    // them.
    std::unique_ptr<GLTexture> texture;
    GIconButtonWidget button;

    void SetUp() override {
        ensureGLContext();
        texture = std::make_unique<GLTexture>();
        // Bound first, so that drawing does not flush the quads away on a texture change.
        bindTexture(texture.get());
        // The button is 100 wide and 60 high with its centre at (150, 80), the numbers the
        // expectations below are worked from.
        button.layout(100, 50, 200, 110);
        quadBatch().empty();
    }
    // The batch is shared between tests, so leftover quads are dropped before the fixture's
    // texture goes away.
    void TearDown() override { quadBatch().empty(); }

    GIcon icon(int width, int height) const { return GIcon(0, 0, width, height, texture.get()); }
};

} // namespace

TEST_F(IconButtonFixture, EachStateDrawsItsOwnIconInItsOwnColour) {
    // Icons of different widths tell the states apart by where they land.
    const GIcon icons[5] = {icon(10, 20), icon(20, 20), icon(30, 20), icon(40, 20), icon(50, 20)};
    // The fourth number is transparency, not alpha: 55 in the last colour is drawn as alpha 255 -
    // 55 = 200.
    const Colour colours[5] = {
        {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {9, 9, 9, 0}, {200, 100, 50, 55}};
    button.setIcons(&icons[0], colours[0], &icons[1], colours[1], &icons[2], colours[2], &icons[3],
                    colours[3], &icons[4], colours[4]);
    for (int state = 0; state < 5; ++state) {
        // Emptied for each state, so that quad 0 is the one just drawn.
        quadBatch().empty();
        button.state = state;
        button.draw(0.0f);
        ASSERT_EQ(quadCount(), 1) << state;
        const DrawnQuad q = quadAt(0);
        // State 3 has the 40 wide icon, so its left edge is 150 - 20 = 130.
        const int width = 10 * (state + 1);
        EXPECT_EQ(q.left, 150 - width / 2) << state;
        EXPECT_EQ(q.right - q.left, width) << state;
        EXPECT_EQ(q.red, colours[state].red) << state;
        EXPECT_EQ(q.green, colours[state].green) << state;
        EXPECT_EQ(q.blue, colours[state].blue) << state;
        EXPECT_EQ(q.alpha, 255 - colours[state].transparency) << state;
    }
}

TEST_F(IconButtonFixture, AlignmentsPlaceTheIconAndThreeMeansBottom) {
    // A 40 x 30 icon leaves 60 spare across and 30 down. Centring adds half of that, giving (130,
    // 65), and right or bottom alignment adds all of it, giving (160, 80).
    const GIcon small = icon(40, 30);
    button.setIcon(&small);
    const struct {
        int horizontal, vertical;
        float x, y;
    } cases[] = {
        {0, 0, 100, 50},  {1, 1, 130, 65},
        {2, 3, 160, 80},  {7, 1, 100, 65}, // unknown horizontal values mean left
        {1, 2, 130, 50},                   // 2 is not bottom: it means top
        {1, -1, 130, 50},
    };
    for (const auto& c : cases) {
        quadBatch().empty();
        button.horizontalAlign = c.horizontal;
        button.verticalAlign = c.vertical;
        button.draw(0.0f);
        ASSERT_EQ(quadCount(), 1);
        const DrawnQuad q = quadAt(0);
        EXPECT_EQ(q.left, c.x) << c.horizontal << " " << c.vertical;
        EXPECT_EQ(q.top, c.y) << c.horizontal << " " << c.vertical;
        EXPECT_EQ(q.bottom - q.top, 30);
    }
}

TEST_F(IconButtonFixture, AnIconLargerThanTheButtonIsDrawnWholeAndCentred) {
    // Centring also holds when the spare room is negative: the icon runs from (0, -20) to (300,
    // 180), neither clipped nor shrunk.
    const GIcon large = icon(300, 200);
    button.setIcon(&large);
    button.draw(0.0f);
    ASSERT_EQ(quadCount(), 1);
    const DrawnQuad q = quadAt(0);
    EXPECT_EQ(q.right - q.left, 300);
    EXPECT_EQ(q.bottom - q.top, 200);
    EXPECT_EQ((q.left + q.right) / 2, 150);
    EXPECT_EQ((q.top + q.bottom) / 2, 80);
}

TEST_F(IconButtonFixture, TextKeepsTheNormalColourOverTheCurrentStatesBackground) {
    ImageAtlas atlas;
    atlas.texture = std::make_unique<GLTexture>();
    BitmapFont font;
    font.atlas = &atlas;
    font.lineHeight = 10;
    // The glyph is 8 wide and 10 high, so "AA" measures 16 x 10 and is centred from 142 to 158
    // with its top at 75.
    font.glyphs['A'] = Glyph{0, 0, 8, 10, 0, 0};
    // With showText set the text replaces the icon, so this one must add no quad to the count.
    const GIcon unused = icon(40, 30);
    button.setIcon(&unused);
    button.iconColours[0] = {10, 20, 30, 0};
    button.iconColours[3] = {250, 0, 0, 0};
    button.backgroundColours[0] = {1, 1, 1, 0};
    button.backgroundColours[3] = {40, 50, 60, 0};
    button.fillBackground = true;
    button.font = &font;
    button.text = "AA";
    button.showText = true;
    button.state = 3;
    // The glyphs come from the font's atlas, not the fixture's texture, so that one is bound
    // before drawing to keep the batch from being flushed midway.
    bindTexture(atlas.texture.get());
    button.draw(0.0f);

    ASSERT_EQ(quadCount(), 3); // the background, then one quad per glyph
    const DrawnQuad background = quadAt(0);
    EXPECT_EQ(background.left, 100);
    EXPECT_EQ(background.bottom, 110);
    EXPECT_EQ(background.red, 40);
    EXPECT_EQ(background.blue, 60);
    const DrawnQuad first = quadAt(1);
    const DrawnQuad second = quadAt(2);
    // The text has the colour of state 0 although the button is in state 3, while the background
    // above follows the state.
    EXPECT_EQ(first.red, 10);
    EXPECT_EQ(second.blue, 30);
    // Centred both ways on the button.
    EXPECT_EQ(first.left, 150 - 8);
    EXPECT_EQ(second.right, 150 + 8);
    EXPECT_EQ(first.top, 80 - 5);
}

TEST_F(IconButtonFixture, AnInvisibleButtonDrawsNothingAndIsNotHit) {
    const GIcon small = icon(40, 30);
    button.setIcon(&small);
    // The background is switched on as well, so the empty batch shows that neither it nor the icon
    // is drawn. The point tested is the centre, which a visible button would report as hit.
    button.fillBackground = true;
    button.backgroundColours[0] = {0, 0, 0, 0};
    button.visible = false;
    button.draw(0.0f);
    EXPECT_EQ(quadCount(), 0);
    EXPECT_FALSE(button.containsPoint(150, 80));
    button.showHover(150, 80);
    EXPECT_EQ(button.state, GIconButtonWidget::kStateNormal);
}

TEST_F(IconButtonFixture, ShowHoverFollowsTheButtonsHalfOpenRectangle) {
    // Left and top edges belong to the button, right and bottom do not: x = 199 hits and x = 200
    // misses. The hits come first, so the first miss also has to bring the state back from 3 to 0.
    const struct {
        float x, y;
        int state;
    } cases[] = {{100, 50, 3}, {199, 109, 3}, {200, 80, 0}, {150, 110, 0}, {99, 80, 0}};
    for (const auto& c : cases) {
        button.showHover(c.x, c.y);
        EXPECT_EQ(button.state, c.state) << c.x << " " << c.y;
    }
}
