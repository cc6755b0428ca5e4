/*
 * Checks batched drawing by adding shapes, inspecting the batch's counts and colours, then
 * flushing and reading pixels back. The drawing functions and the tests share one QuadBatch, the
 * bound texture and the mode. A flush turns what is held into one draw call and, unless told
 * otherwise, empties the batch. A new texture, a 2D quad after a 3D mode or a 2D add to a full
 * batch forces a flush, while a 3D triangle that does not fit is dropped.
 */
#include "ui/QuadBatch.h"
#include "gfx/GLTexture.h"
#include "support/GLTestContext.h"
#include "ui/Drawing.h"
#include "ui/GroundDrawing.h"
#include "ui/HeightField.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// The batch, texture binding and window outlive each test, so SetUp puts them back to a known
// state. drawCalls keeps running, which is why tests compare it with an earlier reading.
class QuadBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGLContext();
        QuadBatch& batch = quadBatch();
        // Comes first, so that triangles left by an earlier test are discarded and not drawn by
        // the calls that follow.
        batch.empty();
        batch.mode = BatchMode::Sharp2D;
        bindTexture(nullptr);
        setFullViewport();
        clearWindow(0, 0, 0);
    }
    QuadBatch& batch = quadBatch();
};

// A landscape at a constant height, repeating or not.
class FlatField : public HeightField {
public:
    FlatField(float height, bool repeating) : level(height), wraps(repeating) {}
    float heightAt(float, float) const override { return level; }
    bool repeats() const override { return wraps; }

private:
    float level;
    bool wraps;
};

} // namespace

TEST_F(QuadBatchTest, PlainRectanglesJoinOneDrawCall) {
    const long before = batch.drawCalls;
    drawRectangle(10, 10, 20, 20, {255, 0, 0, 0});
    drawRectangle(30, 10, 40, 20, {0, 255, 0, 0});
    EXPECT_EQ(batch.drawCalls, before);
    EXPECT_EQ(batch.triangleCount, 4);
    flushBatch();
    EXPECT_EQ(batch.drawCalls, before + 1);
    EXPECT_EQ(batch.triangleCount, 0);
}

TEST_F(QuadBatchTest, EmptyFlushDrawsNothing) {
    const long before = batch.drawCalls;
    flushBatch();
    EXPECT_EQ(batch.drawCalls, before);
}

TEST_F(QuadBatchTest, TransparencyDecidesWhatShows) {
    drawRectangle(100, 100, 120, 120, {255, 0, 0, 0});
    // The fourth value of a Colour is transparency: 0 is opaque, 255 invisible. The batch's vertex
    // colours hold the reverse, alpha.
    drawRectangle(200, 100, 220, 120, {0, 255, 0, 255});
    flushBatch();
    const Rgba opaque = readLogicalPixel(110, 110);
    EXPECT_EQ(opaque.r, 255);
    EXPECT_EQ(opaque.g, 0);
    const Rgba invisible = readLogicalPixel(210, 110);
    EXPECT_EQ(invisible.g, 0);
}

TEST_F(QuadBatchTest, FlushWithoutResetDrawsTheSameTrianglesAgain) {
    drawRectangle(50, 50, 60, 60, {100, 100, 100, 0});
    const long before = batch.drawCalls;
    // False as the first argument keeps the triangles, so one filling can be drawn repeatedly;
    // true clears them.
    flushBatch(false, true);
    flushBatch(false, true);
    EXPECT_EQ(batch.drawCalls, before + 2);
    EXPECT_EQ(batch.triangleCount, 2);
    flushBatch(true, true);
    EXPECT_EQ(batch.triangleCount, 0);
}

TEST_F(QuadBatchTest, RectanglesLandOnTheirLogicalPixels) {
    // Right and bottom edges are excluded, so this covers exactly one logical pixel.
    drawRectangle(300, 200, 301, 201, {10, 200, 30, 0});
    flushBatch();
    const Rgba inside = readLogicalPixel(300, 200);
    EXPECT_EQ(inside.g, 200);
    EXPECT_EQ(readLogicalPixel(301, 200).g, 0);
    EXPECT_EQ(readLogicalPixel(300, 201).g, 0);
}

TEST_F(QuadBatchTest, LineWithCoincidingEndsAddsNothing) {
    addLine2D(kOpaqueWhite, 5, 5, 5, 5, 2);
    EXPECT_EQ(batch.triangleCount, 0);
    addLine2D(kOpaqueWhite, 5, 5, 50, 5, 2);
    // Each end has three vertices, edge, centre and edge, which makes two bands of two triangles.
    EXPECT_EQ(batch.vertexCount, 6);
    EXPECT_EQ(batch.triangleCount, 4);
}

TEST_F(QuadBatchTest, LineIsSolidAtItsCentreAndFadedAtItsEdges) {
    addLine2D({255, 255, 255, 0}, 100, 300, 300, 300, 4);
    // Colours take four bytes per vertex, so + 3 picks the alpha. Vertex 1 is on the centre line,
    // 0 and 2 on the edges.
    EXPECT_EQ(batch.colours[1 * 4 + 3], 255);
    EXPECT_EQ(batch.colours[0 * 4 + 3], 0);
    EXPECT_EQ(batch.colours[2 * 4 + 3], 0);
    flushBatch();
    EXPECT_GT(readLogicalPixel(200, 300).r, 100);
    EXPECT_EQ(readLogicalPixel(200, 310).r, 0);
}

TEST_F(QuadBatchTest, DiscAdds360VerticesAnd540TrianglesWithAFadingRim) {
    addDisc(100, 100, 50, 0.5f, 0.5f, 0.25f);
    // Four rings of 90 points, with three bands of 90 * 2 triangles between them.
    EXPECT_EQ(batch.vertexCount, 360);
    EXPECT_EQ(batch.triangleCount, 540);
    const int expectedAlpha[4] = {55, 37, 19, 0};
    for (int ring = 0; ring < 4; ++ring) {
        // Vertices are stored angle by angle, so the first four run from the innermost ring to the
        // rim.
        EXPECT_EQ(batch.colours[ring * 4 + 3], expectedAlpha[ring]) << "ring " << ring;
    }
    batch.empty();
}

TEST_F(QuadBatchTest, RibbonCountsAndClippingOverASingleLandscape) {
    const Vec3 square[4] = {{0.2f, 0, 0.2f}, {0.8f, 0, 0.2f}, {0.8f, 0, 0.8f}, {0.2f, 0, 0.8f}};
    const FlatField single(0.0f, false);
    addGroundRibbon(square, 4, kOpaqueWhite, 0.02f, &single);
    EXPECT_EQ(batch.mode, BatchMode::Coloured3D);
    // Four lines follow the outline, each with 4 points plus the first repeated to close it. Three
    // bands over 4 sides give 3 * 4 * 2 = 24 triangles.
    EXPECT_EQ(batch.vertexCount, 4 * 5);
    EXPECT_EQ(batch.triangleCount, 6 * 4);
    batch.empty();

    // Along the left edge, the outer rim leaves the unit square and is clipped away.
    const Vec3 edge[4] = {{0.0f, 0, 0.2f}, {0.0f, 0, 0.8f}, {0.5f, 0, 0.8f}, {0.5f, 0, 0.2f}};
    // One side runs along x = 0, so half its width has negative x. A single landscape ends there;
    // a repeating one goes on and keeps all 24 triangles.
    addGroundRibbon(edge, 4, kOpaqueWhite, 0.02f, &single);
    EXPECT_LT(batch.triangleCount, 6 * 4);
    batch.empty();
    const FlatField repeating(0.0f, true);
    addGroundRibbon(edge, 4, kOpaqueWhite, 0.02f, &repeating);
    EXPECT_EQ(batch.triangleCount, 6 * 4);
    batch.empty();

    addGroundRibbon(square, 1, kOpaqueWhite, 0.02f, &single);
    EXPECT_EQ(batch.triangleCount, 0);

    // No wider than its feathering (route and cursor rings): full colour along the middle line
    // only, fading to both rims, with no empty band between them.
    addGroundRibbon(square, 4, kOpaqueWhite, 0.003f, &single);
    // Three lines and two bands here: 3 * 5 vertices and 2 * 4 * 2 triangles.
    EXPECT_EQ(batch.vertexCount, 3 * 5);
    EXPECT_EQ(batch.triangleCount, 4 * 4);
    const int alongFirstPoint[3] = {0, 255, 0};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(batch.colours[k * 4 + 3], alongFirstPoint[k]) << "line " << k;
    }
    batch.empty();
}

TEST_F(QuadBatchTest, GroundCircleFollowsTheGroundHeight) {
    const FlatField raised(0.25f, true);
    // Radius to points: no side longer than 1/64, within 24..100.
    const std::pair<float, int> circles[] = {{0.1f, 41}, {0.01f, 24}, {0.48f, 100}, {0.3f, 100}};
    for (const auto& [radius, points] : circles) {
        // 2 * pi * 0.1 * 64 is 40.2, rounded up to 41. Radius 0.01 would need 5 and is raised to
        // 24; 0.3 would need 121 and is capped at 100, so its sides exceed 1/64.
        EXPECT_EQ(groundCirclePoints(radius), points) << radius;
        drawGroundCircle(kOpaqueWhite, 0.5f, 0.5f, radius, 0.01f, raised);
        EXPECT_EQ(batch.vertexCount, 4 * (points + 1)) << radius;
        EXPECT_EQ(batch.triangleCount, 6 * points) << radius;
        // Positions take three floats per vertex, the middle one being the height.
        for (int v = 0; v < batch.vertexCount; ++v) {
            ASSERT_FLOAT_EQ(batch.positions[v * 3 + 1], 0.25f);
        }
        batch.empty();
    }
}

namespace {

void uploadTwoColours(GLTexture& texture) {
    // 4 x 2 texels: the left half red, the right half blue.
    std::uint8_t pixels[4 * 2 * 4];
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* p = pixels + (y * 4 + x) * 4;
            p[0] = x < 2 ? 255 : 0;
            p[1] = 0;
            p[2] = x < 2 ? 0 : 255;
            p[3] = 255;
        }
    }
    texture.upload(4, 2, 4, pixels, false, true, false, false);
}

} // namespace

TEST_F(QuadBatchTest, ASecondTextureFlushesTheFirstAndTheSameTextureDoesNot) {
    GLTexture first;
    GLTexture second;
    uploadTwoColours(first);
    uploadTwoColours(second);
    drawQuad(&first, 0, 0, 2, 1, 0, 0, 10, 10, 4, 2, kOpaqueWhite);
    const long before = batch.drawCalls;
    drawQuad(&first, 0, 0, 2, 1, 20, 0, 30, 10, 4, 2, kOpaqueWhite);
    EXPECT_EQ(batch.drawCalls, before);
    drawQuad(&second, 0, 0, 2, 1, 40, 0, 50, 10, 4, 2, kOpaqueWhite);
    // The two quads of the first texture go out together before the second is bound; the 2
    // triangles left belong to the new quad.
    EXPECT_EQ(batch.drawCalls, before + 1);
    EXPECT_EQ(boundTexture(), &second);
    EXPECT_EQ(batch.triangleCount, 2);
    // The waiting quad uses a texture that is destroyed when the test ends, so it is drawn now.
    flushBatch();
}

TEST_F(QuadBatchTest, SourceRightOfLeftDrawsMirrored) {
    GLTexture texture;
    uploadTwoColours(texture);
    // Source (0..2 units) = texels 0..4 under pixel doubling: red on the left, blue on the right.
    drawQuad(&texture, 0, 0, 2, 1, 100, 100, 140, 110, 4, 2, kOpaqueWhite);
    drawQuad(&texture, 2, 0, 0, 1, 200, 100, 240, 110, 4, 2, kOpaqueWhite);
    flushBatch();
    EXPECT_EQ(readLogicalPixel(105, 105).r, 255);
    EXPECT_EQ(readLogicalPixel(135, 105).b, 255);
    EXPECT_EQ(readLogicalPixel(205, 105).b, 255);
    EXPECT_EQ(readLogicalPixel(235, 105).r, 255);
}

namespace {

// A 1 x 1 white texture, so that every textured add shows its vertex colour.
void uploadWhite(GLTexture& texture) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    texture.upload(1, 1, 4, white, false, true, false, false);
}

constexpr int kQuadsFillingTheIndexRange = 65536 / 4; // 16-bit indices reach 65536 vertices
constexpr Colour kFiller{0, 255, 0, 0};

// Fills the batch to its last vertex with one-unit green quads at the top-left corner.
void fillTheBatch(QuadBatch& batch) {
    // Needs an empty batch. Reaching 65536 does not flush yet; the next add does. A failed ASSERT
    // below leaves this helper but not the calling test.
    for (int i = 0; i < kQuadsFillingTheIndexRange; ++i) {
        drawRectangle(0, 0, 1, 1, kFiller);
    }
    ASSERT_EQ(batch.vertexCount, 65536);
}

struct FullBatchAdd {
    const char* name;
    void (*add)(); // adds something white around (310, 210)
};

const FullBatchAdd kFullBatchAdds[] = {
    {"quad", [] { drawRectangle(300, 200, 320, 220, kOpaqueWhite); }},
    {"line", [] { addLine2D(kOpaqueWhite, 300, 210, 320, 210, 4); }},
    {"triangle",
     [] {
         // The fourth value is alpha here, so 255 is opaque. The probe (310, 210) lies inside the
         // triangle, as 10 + 10 is less than its legs of 30.
         const VertexColour white{255, 255, 255, 255};
         addTriangle2D({300, 200}, {330, 200}, {300, 230}, white, white, white);
     }},
    {"disc", [] { addDisc(310, 210, 10, 0.5f, 0.5f, 0.1f); }},
};

// A 3D mode, and whether the quad drawn after it uses the texture bound for the 3D drawing.
struct ModeCase {
    BatchMode mode;
    bool sameTexture; // the quad uses the texture the 3D drawing bound
};

} // namespace

TEST_F(QuadBatchTest, A2DAddToAFullBatchDrawsWhatItHeldAndStillShows) {
    GLTexture white;
    uploadWhite(white);
    bindTexture(&white);
    for (const FullBatchAdd& row : kFullBatchAdds) {
        SCOPED_TRACE(row.name);
        // Otherwise white from the previous shape could stay at the probed pixel and hide a lost
        // one.
        clearWindow(0, 0, 0);
        fillTheBatch(batch);
        const long before = batch.drawCalls;
        row.add();
        EXPECT_EQ(batch.drawCalls, before + 1) << "the full batch was not drawn";
        EXPECT_GT(batch.triangleCount, 0);
        flushBatch();
        EXPECT_EQ(readLogicalPixel(0, 0).g, 255) << "what the full batch held was lost";
        EXPECT_GT(readLogicalPixel(310, 210).r, 40) << "the add after the full batch was lost";
    }
}

TEST_F(QuadBatchTest, A3DTriangleThatDoesNotFitIsDroppedSoTheKeptModelStaysWhole) {
    setBatchMode(BatchMode::Coloured3D);
    const float p[3] = {0, 0, 0};
    const float uv[2] = {0, 0};
    // 21845 triangles take 65535 vertices, leaving one free where the next triangle needs three.
    for (int i = 0; i < 65535 / 3; ++i) {
        addTriangle3D(p, p, p, uv, uv, uv, {}, {}, {});
    }
    const long before = batch.drawCalls;
    const int held = batch.triangleCount;
    addTriangle3D(p, p, p, uv, uv, uv, {}, {}, {});
    // Unlike the 2D adds, this must not flush: emptying the batch midway would split a model kept
    // for several draws.
    EXPECT_EQ(batch.drawCalls, before);
    EXPECT_EQ(batch.triangleCount, held);
    batch.empty();
    batch.mode = BatchMode::Sharp2D;
}

TEST_F(QuadBatchTest, AQuadAfterA3DModeDrawsIn2D) {
    GLTexture white;
    uploadWhite(white);
    // Neither case changes the texture: null leaves the white one bound, and the other quad names
    // it. The change of mode alone has to cause the flush.
    const ModeCase cases[] = {{BatchMode::Coloured3D, false}, {BatchMode::Textured3D, true}};
    for (const ModeCase& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        clearWindow(0, 0, 0);
        bindTexture(&white);
        setBatchMode(row.mode);
        // Matrices under which a quad's logical units would land far outside the view.
        setModelViewMatrix(identityMatrix());
        setProjectionMatrix(identityMatrix());
        const float p[3] = {0, 0, 0};
        const float uv[2] = {0, 0};
        // Its corners coincide, so it covers no pixels but still counts as a draw.
        addTriangle3D(p, p, p, uv, uv, uv, {}, {}, {});
        const long before = batch.drawCalls;
        drawQuad(row.sameTexture ? &white : nullptr, 0, 0, 0, 0, 300, 200, 320, 220, 256, 256,
                 {255, 0, 0, 0});
        EXPECT_EQ(batch.drawCalls, before + 1) << "the 3D triangle was not drawn first";
        EXPECT_EQ(batch.mode, BatchMode::Sharp2D);
        EXPECT_EQ(boundTexture(), &white);
        EXPECT_EQ(batch.triangleCount, 2);
        flushBatch();
        // Red at this spot shows that the quad was not drawn with the identity matrices set above.
        EXPECT_EQ(readLogicalPixel(310, 210).r, 255);
    }
}
