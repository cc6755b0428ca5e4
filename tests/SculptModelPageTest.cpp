// The sculpt editor's model page in-process, on a coloured-in shape that the test makes: held
// brushes raise and flatten the relief where the pointer is, a press off the picture changes
// nothing until the pointer reaches it, the sliders keep their ranges, and the arrow keys and
// the end of every gesture save.

#include "sculpt/GSculptModelWidget.h"
#include "sculpt/GSculptProject.h"
#include "sculpt/ReliefFile.h"
#include "sculpt/ReliefMesh.h"
#include "support/AppDriver.h"
#include "support/GLTestContext.h"
#include "support/PageRouter.h"
#include "support/Screenshot.h"
#include "ui/PointerModel.h"
#include "ui/QuadBatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolder = "2026-12-15_00001_vehicle";
constexpr int kSide = 256;   // of the picture and the height grid
constexpr int kMiddle = 128; // the middle cell
constexpr float kDt = 0.02f; // one frame

// Tests a model page of its own, on a project of its own, instead of the one in the app's editor.
// The app gives the page its surroundings and screen area; drawing and pointer events go straight
// to the page, so a test decides exactly when a frame passes.
class SculptModelPageTest : public ::testing::Test, public AppDriver {
protected:
    // Runs once before the first test's SetUp, so all tests here draw with the same mesh.
    static void SetUpTestSuite() { mesh = std::make_unique<ReliefMesh>(); }
    static void TearDownTestSuite() { mesh.reset(); }

    void SetUp() override {
        start();
        fs::create_directories(base.path() / "Projects" / kFolder);
        sculpture = std::make_unique<GSculptProject>();
        sculpture->createNew(kFolder);
        colourIn();
        // The shared mesh may still hold the shape of the test before, so all of it is marked to
        // be rebuilt from this sculpture's heights.
        mesh->markAllChanged();
        page = std::make_unique<GSculptModelWidget>(*app);
        router = std::make_unique<PageRouter>(*page);
        // The page is handed plain pointers, so the sculpture and the mesh must outlive it.
        page->setProject(sculpture.get(), mesh.get());
        const ViewportRect& area = app->screenArea();
        page->layout(area.left, area.top, area.right, area.bottom);
        frame();
    }

    // A dark disc of changing colours on white paper, filling half the picture's width.
    void colourIn() {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide) * kSide * 4, 255);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const int dx = x - kMiddle;
                const int dy = y - kMiddle;
                // A radius of 64 cells makes the disc 128 of 256 cells wide. The paper around it
                // keeps the 255 of the fill, in alpha too.
                if (dx * dx + dy * dy < 64 * 64) {
                    std::uint8_t* p = &rgba[static_cast<std::size_t>(x + kSide * y) * 4];
                    // Red runs from 20 to 139 and green from 40 to 235, so neighbouring texels
                    // differ and a shift of the surface shows in the pixels. The middle, x = y =
                    // 128, gets 20 + 384 % 120 = 44 and 40 + 640 % 200 = 80.
                    p[0] = static_cast<std::uint8_t>(20 + (x * 3) % 120);
                    p[1] = static_cast<std::uint8_t>(40 + (y * 5) % 200);
                    p[2] = 90;
                }
            }
        }
        sculpture->picture.upload(kSide, kSide, 4, rgba.data(), false, true, false, false);
        // Comes after the upload. The tests then expect a flat grid with as many cells a side as
        // the picture has texels.
        sculpture->resetModel();
        sculpture->silhouetteThreshold = 0.9f;
    }

    // Each turn passes 0.02 seconds, so frame(10) stands for 0.2 seconds of holding. The batch is
    // flushed every time, so that the queued quads are on the window before pixels are read.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            page->draw(kDt);
            flushBatch();
        }
    }
    void pressAt(Point2 p) { routePointerDown(*router, p.x, p.y); }
    void moveTo(Point2 p) { routeMouseMove(p.x, p.y); }
    void releaseAt(Point2 p) { routePointerUp(*router, p.x, p.y); }
    void clickAt(Point2 p) {
        pressAt(p);
        releaseAt(p);
    }

    // Where a point of the picture (u across, v down, 0..1) shows on the page.
    Point2 onScreen(float u, float v) const {
        // Uses the matrices of the sculpture's current view, so a place has to be worked out again
        // after the camera changes. It holds for height 0: a raised or lowered surface shows
        // slightly elsewhere.
        const ModelView& view = sculpture->view;
        const Matrix4 combined = multiply(view.projection, sculpture->reliefModelView());
        const float in[4] = {u, 1.0f - v, 0.0f, 1.0f};
        float clip[4];
        transformPoint(combined, in, clip);
        const float* r = view.viewportRect;
        // r[0] and r[1] are the viewport's origin, r[2] and r[3] its width and height. With an
        // origin of 10 and a width of 200, a clip x of 0 gives 10 + 0.5 * 200 = 110.
        return {r[0] + (clip[0] / clip[3] + 1.0f) * 0.5f * r[2],
                r[1] + (clip[1] / clip[3] + 1.0f) * 0.5f * r[3]};
    }
    float height(int column, int row) const {
        // Cells are stored row by row with no range check here, so column and row must lie in 0 to
        // 255. The middle cell is 128 + 256 * 128 = 32896.
        return sculpture->heights[static_cast<std::size_t>(column + kSide * row)];
    }
    float middleHeight() const { return height(kMiddle, kMiddle); }
    // The pixels of the 3D view, RGB, top row first.
    std::vector<std::uint8_t> viewPixels() const {
        int width = 0;
        int height = 0;
        // Fills in the window's width, which the index below needs to step from row to row.
        const std::vector<std::uint8_t> window = readWindowPixels(width, height);
        const ViewportRect& v = page->viewRect;
        std::vector<std::uint8_t> pixels;
        // The window has two pixels for each logical one, both ways. Doubling the bounds and
        // stepping by 2 takes one sample for each logical pixel; alpha is dropped.
        for (int y = 2 * v.top; y < 2 * v.bottom; y += 2) {
            for (int x = 2 * v.left; x < 2 * v.right; x += 2) {
                const std::size_t at = (static_cast<std::size_t>(x) + width * y) * 4;
                pixels.insert(pixels.end(), window.begin() + static_cast<long>(at),
                              window.begin() + static_cast<long>(at) + 3);
            }
        }
        return pixels;
    }
    static int differingPixels(const std::vector<std::uint8_t>& a,
                               const std::vector<std::uint8_t>& b) {
        int count = 0;
        // Goes through whole RGB triples up to the end of the shorter picture. A pixel counts
        // once, however many of its channels differ, and there is no tolerance.
        for (std::size_t i = 0; i + 2 < std::min(a.size(), b.size()); i += 3) {
            count += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        }
        return count;
    }
    fs::path fileOf(const char* name) const { return base.path() / "Projects" / kFolder / name; }
    // The height of the middle cell as the relief file holds it.
    float savedMiddleHeight() const {
        std::ifstream in(fileOf(GSculptProject::kReliefFile), std::ios::binary);
        // Stream buffer iterators take the bytes as they are, without skipping those that look
        // like white space.
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        ReliefGrid grid;
        std::string error;
        EXPECT_TRUE(decodeRelief(bytes, grid, error)) << error;
        EXPECT_EQ(grid.width, kSide);
        // If decoding gave no heights, the failure is already recorded above; returning 0 avoids
        // indexing an empty grid.
        return grid.heights.empty()
                   ? 0.0f
                   : grid.heights[static_cast<std::size_t>(kMiddle + kSide * kMiddle)];
    }
    Point2 middleOf(const ViewportRect& r) const {
        return {static_cast<float>(r.left + r.right) / 2.0f,
                static_cast<float>(r.top + r.bottom) / 2.0f};
    }

    static std::unique_ptr<ReliefMesh> mesh; // one, as the program has: it is large
    // Members are destroyed in reverse order: the router goes before the page it was built on, and
    // the page before the sculpture it points to. The app belongs to a base class and so outlives
    // all three.
    std::unique_ptr<GSculptProject> sculpture;
    std::unique_ptr<GSculptModelWidget> page;
    std::unique_ptr<PageRouter> router;
};

std::unique_ptr<ReliefMesh> SculptModelPageTest::mesh;

} // namespace

TEST_F(SculptModelPageTest, AHeldBrushKeepsActingInTheShapeAndTheReleaseSavesTheRelief) {
    struct Case {
        SculptTool tool;
        float sign; // of the middle height's change each frame
    };
    for (const Case& c : {Case{SculptTool::up, -1.0f}, Case{SculptTool::down, 1.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.tool));
        // Also takes away what the previous tool did, so both cases start from a flat relief.
        sculpture->resetModel();
        page->tool = c.tool;
        frame();
        // Taken after a frame with the flat relief, so the comparison below counts what the brush
        // changed.
        const std::vector<std::uint8_t> before = viewPixels();
        const Point2 middle = onScreen(0.5f, 0.5f);
        pressAt(middle);
        // Read with no frame in between, so a height other than 0 can come from the press alone.
        float last = middleHeight();
        EXPECT_NE(last, 0.0f) << "the press itself acts";
        // The pointer stays still here: holding it down has to change the height further in every
        // frame.
        for (int i = 0; i < 10; ++i) {
            frame();
            EXPECT_GT((middleHeight() - last) * c.sign, 0.0f) << "frame " << i;
            last = middleHeight();
        }
        // The brush acts most at its centre, under the pointer.
        EXPECT_GT(std::abs(middleHeight()), std::abs(height(kMiddle + 20, kMiddle)));
        // 60 cells both ways is about 85 cells from the middle, which is also outside the disc of
        // 64. The height has to be exactly 0, not merely small.
        EXPECT_EQ(height(kMiddle + 60, kMiddle + 60), 0.0f) << "beyond the brush";
        EXPECT_GT(differingPixels(before, viewPixels()), 100);
        // Asked for the first case alone, because its release writes the file, which is then there
        // throughout the second.
        if (c.tool == SculptTool::up) {
            EXPECT_FALSE(fs::exists(fileOf(GSculptProject::kReliefFile)))
                << "nothing is saved while the stroke lasts";
        }
        releaseAt(middle);
        frame();
        // Compared exactly: the file has to give back the same float that is in memory.
        EXPECT_EQ(savedMiddleHeight(), middleHeight());
        EXPECT_FALSE(page->stroke.held);
    }
    ASSERT_TRUE(saveScreenshot("sculpt", "model-page-held-brush"));
}

TEST_F(SculptModelPageTest, FlattenBringsAPeakDownTowardsItsSurroundings) {
    for (int i = 0; i < 60; ++i) {
        // Goes past the page and its pointer handling to build the peak. Places are given on a
        // scale of 2048, so 1024 / 8 is cell 128, the middle of the 256 cells. Down makes heights
        // positive, hence the peak above 0.
        sculpture->applyTool(SculptTool::down, 1024.0f, 1024.0f, 0.05f);
    }
    const float peak = middleHeight();
    // Twelve cells from the peak's middle, on its slope. Flattening has to raise this place while
    // it lowers the middle.
    const float foot = height(kMiddle + 12, kMiddle);
    ASSERT_GT(peak, 0.1f);
    // Picks the tool through the tool bar as a user would; the check below makes sure that the
    // second item is flatten.
    clickAt(middleOf(page->toolBar.itemRect(1)));
    ASSERT_EQ(page->tool, SculptTool::flatten);
    frame();
    pressAt(onScreen(0.5f, 0.5f));
    frame(10);
    releaseAt(onScreen(0.5f, 0.5f));
    EXPECT_LT(middleHeight(), peak);
    EXPECT_GT(middleHeight(), 0.0f) << "flatten only draws towards the mean";
    EXPECT_GT(height(kMiddle + 12, kMiddle), foot) << "the foot of the peak fills in";
}

TEST_F(SculptModelPageTest, APressOffThePictureChangesNothingButDraggingOntoItSculpts) {
    // From far away the picture is a small square in the middle of the view.
    sculpture->distance = 2.0f * GSculptModelWidget::kFarthestZoom;
    frame();
    const Point2 off{static_cast<float>(page->viewRect.left + 8), middleOf(page->viewRect).y};
    // Makes sure that the chosen place really misses the picture, since the rest of the test would
    // otherwise prove nothing.
    ASSERT_FALSE(page->pickAt(off.x, off.y).hit);
    pressAt(off);
    frame(5);
    EXPECT_TRUE(std::all_of(sculpture->heights.begin(), sculpture->heights.end(),
                            [](float h) { return h == 0.0f; }));
    // The stroke counts as held although the press hit nothing. That is what lets the move below
    // start sculpting without a second press.
    EXPECT_TRUE(page->stroke.held);
    const Point2 middle = onScreen(0.5f, 0.5f);
    moveTo(middle);
    frame();
    // No tool was chosen, so a negative height also shows that a new page starts with the up
    // brush.
    EXPECT_LT(middleHeight(), 0.0f);
    releaseAt(middle);
}

TEST_F(SculptModelPageTest, SlidersKeepTheirRangesAndTheZoomSavesWhenLetGo) {
    EXPECT_EQ(page->brushRadius, GSculptModelWidget::kStartBrushRadius);
    EXPECT_EQ(page->brushSlider.bar.value, GSculptModelWidget::kBrushKnobStart);
    struct Case {
        RangeSlider* slider;
        float atLeft;
        float atRight;
        // Reads the value afresh at each call, since zoom is kept as a distance in the sculpture
        // and the brush radius in the page.
        std::function<float()> value;
    };
    const Case cases[] = {
        {&page->zoomSlider, GSculptModelWidget::kNearestZoom, GSculptModelWidget::kFarthestZoom,
         [&] { return sculpture->distance / 2.0f; }},
        {&page->brushSlider, GSculptModelWidget::kSmallestBrush, GSculptModelWidget::kLargestBrush,
         [&] { return page->brushRadius; }},
    };
    for (const Case& c : cases) {
        const GSliderBarWidget& bar = c.slider->bar;
        const float y = static_cast<float>(bar.top + bar.bottom) / 2.0f;
        // A press near either end, then a drag far past it: the value stops at the range's end.
        for (const bool right : {false, true}) {
            SCOPED_TRACE(right ? "right" : "left");
            const Point2 press{static_cast<float>(right ? bar.right - 2 : bar.left + 2), y};
            pressAt(press);
            frame();
            // After the press the value needs only to lie within the range. Taking the smaller and
            // larger end lets the check work whichever end of the slider holds the larger value.
            EXPECT_GE(c.value(), std::min(c.atLeft, c.atRight));
            EXPECT_LE(c.value(), std::max(c.atLeft, c.atRight));
            // 300 pixels past the press, on the same side, so the pointer has left the bar when
            // the value is compared with the range's end.
            const Point2 beyond{press.x + (right ? 300.0f : -300.0f), y};
            moveTo(beyond);
            frame();
            EXPECT_FLOAT_EQ(c.value(), right ? c.atRight : c.atLeft);
            releaseAt(beyond);
            frame();
        }
    }
    // The zoom slider was last let go at its right end, and the brush slider's turn after it must
    // leave the distance alone.
    EXPECT_FLOAT_EQ(sculpture->distance, 2.0f * GSculptModelWidget::kFarthestZoom);
    ASSERT_TRUE(fs::exists(fileOf("metaData.mdt")));
    // A second project object reads the folder again, so the value compared comes from disk and
    // not from the sculpture in memory.
    auto reread = std::make_unique<GSculptProject>();
    reread->openExisting(kFolder, true);
    EXPECT_FLOAT_EQ(reread->distance, 2.0f * GSculptModelWidget::kFarthestZoom);
}

TEST_F(SculptModelPageTest, ArrowKeysTurnTheReliefAndLettingGoSavesTheCamera) {
    const float yaw = sculpture->yaw;
    key(Key::Left, true);
    frame(10);
    EXPECT_NE(sculpture->yaw, yaw);
    // Also shows that neither creating the sculpture nor drawing it writes this file, so the file
    // found below comes from letting the key go.
    EXPECT_FALSE(fs::exists(fileOf("metaData.mdt"))) << "nothing saved while a key is held";
    key(Key::Left, false);
    // One more frame passes after the key is up, and the camera has to be on disk by its end.
    frame();
    ASSERT_TRUE(fs::exists(fileOf("metaData.mdt")));
    auto reread = std::make_unique<GSculptProject>();
    reread->openExisting(kFolder, true);
    // The yaw in memory is the one reached when the key was let go, so the save must hold the end
    // of the turn and not an earlier angle.
    EXPECT_FLOAT_EQ(reread->yaw, sculpture->yaw);
}
