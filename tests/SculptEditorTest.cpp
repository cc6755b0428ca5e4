// The sculpt editor in-process: the flights from the picture page to the silhouette page and
// from the model page to both, the print tab shown at once, the threshold slider at its two ends
// as the screen shows them, the zoom slider's lower limit, the silhouette page's column, a new
// drawing of the same size shown at once, and a lost relief told of once when the sculpture
// opens (the relief mesh made only then).

#include "gfx/PictureFiles.h"
#include "platform/AtomicFile.h"
#include "sculpt/GSculptEditorWidget.h"
#include "sculpt/GSculptProject.h"
#include "support/AppDriver.h"
#include "support/GLTestContext.h"
#include "support/PictureFixtures.h"
#include "support/SaveMessages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Used as the length of one frame: frames(1, kFlightSeconds) takes a page flight from its start to
// its landing in one step, which the flying() checks after it rely on.
constexpr float kFlightSeconds = 0.6f;
constexpr int kSide = 2048; // the picture spans the relief's whole grid
constexpr int kBugColour[3] = {40, 90, 30};

// A dark round bug in the middle of white paper, or plain paper.
Bytes bugOnPaper(bool withBug) {
    // Filled with 255, so the paper is white and opaque; the bug overwrites three channels below
    // and leaves alpha at 255.
    Bytes rgba(static_cast<std::size_t>(kSide) * kSide * 4, 255);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int dx = x - kSide / 2;
            const int dy = y - kSide / 2;
            // The bug reaches just under 300 texels from the centre (1024, 1024). Texel (700,
            // 1024), which a test samples as paper, is 324 to the left and so outside it.
            if (withBug && dx * dx + dy * dy < 300 * 300) {
                std::uint8_t* p = &rgba[static_cast<std::size_t>(x + kSide * y) * 4];
                p[0] = kBugColour[0];
                p[1] = kBugColour[1];
                p[2] = kBugColour[2];
            }
        }
    }
    return rgba;
}

// Adds up the differences of the three channels, so a drawn pixel may be slightly off: (45, 95,
// 40) differs by 5 + 5 + 10 = 20 and counts as bug, while (50, 100, 40) reaches 30 and does not.
bool isBugColour(const Rgba& p) {
    return std::abs(p.r - kBugColour[0]) + std::abs(p.g - kBugColour[1]) +
               std::abs(p.b - kBugColour[2]) <
           30;
}

class SculptEditorTest : public ::testing::Test, public AppDriver {
protected:
    // Has to come before sculpture() is used. An ASSERT in this helper or the ones below returns
    // from the helper and marks the test failed, but the calling test goes on with its next line.
    void openNew() {
        start();
        app->createProject(NewProject::sculpt);
        frames(1, kFlightSeconds);
        ASSERT_EQ(app->currentScreen, &editor());
    }
    GSculptEditorWidget& editor() { return app->sculptEditor; }
    // Dereferences the editor's project pointer, so a sculpture must be open when this is called.
    GSculptProject& sculpture() { return *editor().project; }
    GSculptSilhouetteWidget& silhouette() { return editor().silhouettePage; }

    // Takes the picture in through the page's import function, without the file chooser. The two
    // pictures have different file names, so loading the second leaves the first file as it was.
    void loadPicture(bool withBug) {
        const fs::path file = base / (withBug ? "bug.png" : "paper.png");
        writeFile(file, encodePng(bugOnPaper(withBug), kSide, kSide));
        ASSERT_TRUE(editor().picturePage.importPicture(file.string()));
    }
    void showSilhouette() {
        editor().chooseTab(GSculptEditorWidget::silhouetteTab);
        // The first frame lands the flight and the second draws the page itself. On landing the
        // camera mode is still none; the page sets its own camera in the frame after that.
        frames(1, kFlightSeconds);
        frames(1);
        ASSERT_EQ(editor().currentPage, &silhouette());
    }
    // Where texel (x, y) of the picture (row 0 at its top) shows in the silhouette's view.
    Rgba shownTexel(int x, int y) {
        // Repeats the page's own camera sums, so the sampled pixel follows the current zoom and
        // pan instead of resting on fixed screen places.
        const Matrix4 mvp = multiply(silhouette().projectionMatrix(), silhouette().viewMatrix());
        // The picture lies in the plane z = 0 and spans 0 to 1 both ways, with y upwards. Rows are
        // therefore turned over: row 0 becomes 2047 / 2048 and row 2047 becomes 0, while column
        // 1024 becomes 0.5.
        const float in[4] = {static_cast<float>(x) / 2048.0f,
                             static_cast<float>(kSide - 1 - y) / 2048.0f, 0.0f, 1.0f};
        float out[4];
        transformPoint(mvp, in, out);
        const ViewportRect& view = silhouette().viewRect;
        // After the division by w, -1 to 1 covers the view from left to right, so 0 falls on its
        // middle.
        const float sx =
            static_cast<float>(view.left) +
            (out[0] / out[3] + 1.0f) * 0.5f * static_cast<float>(view.right - view.left);
        // Clip y points up and screen rows run down, hence 1 - y: a value of 1 gives the top of
        // the view and -1 its bottom.
        const float sy =
            static_cast<float>(view.top) +
            (1.0f - out[1] / out[3]) * 0.5f * static_cast<float>(view.bottom - view.top);
        return readLogicalPixel(static_cast<int>(sx), static_cast<int>(sy));
    }
    void clickSlider(const RangeSlider& slider, bool rightEnd) {
        const GSliderBarWidget& bar = slider.bar;
        // Two pixels inside the bar's end, so that the click still hits the bar. The threshold
        // test expects the exact end values 0 and 1 from it, so the slider has to reach its limits
        // slightly before its edges.
        click(rightEnd ? bar.right - 2 : bar.left + 2, (bar.top + bar.bottom) / 2);
    }
};

} // namespace

TEST_F(SculptEditorTest, ThePictureFliesOntoTheSilhouettePageAndThePrintTabShowsAtOnce) {
    openNew();
    EXPECT_EQ(editor().currentPage, &editor().picturePage);
    editor().chooseTab(GSculptEditorWidget::printTab);
    // Asked before any frame is drawn: the change to the print page has to be complete when
    // chooseTab returns.
    EXPECT_FALSE(editor().flying());
    EXPECT_EQ(editor().currentPage, &editor().printPage);
    EXPECT_EQ(editor().tabBar.marks[GSculptEditorWidget::printTab], GThumbnailBarWidget::Selected);
    // The page sets its camera while it draws, so a frame has to pass before the mode is checked.
    frames(1);
    EXPECT_EQ(sculpture().cameraMode, ModelCameraMode::turntable) << "the page's own camera";
    editor().chooseTab(GSculptEditorWidget::pictureTab);
    EXPECT_EQ(editor().currentPage, &editor().picturePage);

    editor().chooseTab(GSculptEditorWidget::silhouetteTab);
    ASSERT_TRUE(editor().flying());
    EXPECT_EQ(editor().flight.shownBy, &editor().picturePage);
    // The picture page draws the flight and is marked as opening for as long as it lasts; the
    // landing below has to clear the mark again.
    EXPECT_TRUE(editor().picturePage.opening);
    EXPECT_EQ(sculpture().view.transition.fromRect, editor().picturePage.pictureRect);
    frames(1, kFlightSeconds);
    EXPECT_FALSE(editor().flying());
    EXPECT_EQ(editor().currentPage, &silhouette());
    EXPECT_FALSE(editor().picturePage.opening);
    // Landing leaves the camera without a mode. The silhouette page turns it to orbit in the next
    // drawn frame, so the order of these checks and frames matters.
    EXPECT_EQ(sculpture().cameraMode, ModelCameraMode::none);
    frames(1);
    EXPECT_EQ(sculpture().cameraMode, ModelCameraMode::orbit) << "the page's own camera";

    // Back to the picture at once: that pair has no flight.
    editor().chooseTab(GSculptEditorWidget::pictureTab);
    EXPECT_FALSE(editor().flying());
    EXPECT_EQ(editor().currentPage, &editor().picturePage);
}

TEST_F(SculptEditorTest, LeavingTheModelPageFliesThePictureToThePageChosen) {
    openNew();
    editor().chooseTab(GSculptEditorWidget::modelTab);
    EXPECT_FALSE(editor().flying()) << "the model page is shown at once";
    frames(1);
    struct Case {
        int tab;
        GWidget* shownBy;
        ViewportRect from, to;
        // The camera mode straight after the landing frame, before the page reached has drawn a
        // frame of its own.
        ModelCameraMode landing;
    };
    // The cases below copy rectangles by value, so the pages must have their layout before the
    // table is built.
    editor().layoutPage(editor().picturePage);
    editor().layoutPage(silhouette());
    editor().layoutPage(editor().modelPage);
    // The two flights start from different rectangles: the one to the picture from the whole
    // picture page, the one to the silhouette from the model page's view.
    const ViewportRect wholePicturePage = editor().picturePage.bounds();
    const Case cases[] = {
        {GSculptEditorWidget::pictureTab, &editor().picturePage, wholePicturePage,
         editor().picturePage.pictureRect, ModelCameraMode::fixed},
        {GSculptEditorWidget::silhouetteTab, &silhouette(), editor().modelPage.viewRect,
         silhouette().viewRect, ModelCameraMode::none},
    };
    for (const Case& c : cases) {
        // Each case leaves the editor on another page, so each starts by going back to the model
        // page.
        editor().chooseTab(GSculptEditorWidget::modelTab);
        frames(1);
        ASSERT_EQ(editor().currentPage, &editor().modelPage);
        editor().chooseTab(c.tab);
        ASSERT_TRUE(editor().flying()) << c.tab;
        EXPECT_EQ(editor().flight.shownBy, c.shownBy);
        EXPECT_EQ(sculpture().view.transition.fromRect, c.from);
        EXPECT_EQ(sculpture().view.transition.toRect, c.to);
        frames(1, kFlightSeconds);
        EXPECT_EQ(editor().shownTab(), c.tab);
        EXPECT_FALSE(editor().flying());
        EXPECT_EQ(sculpture().cameraMode, c.landing);
    }
}

TEST_F(SculptEditorTest, TheThresholdSliderCutsOutNothingAtItsLeftEndAndAllButPaperAtItsRight) {
    openNew();
    loadPicture(true);
    showSilhouette();
    // A new sculpture keeps every texel that is not white paper.
    EXPECT_TRUE(isBugColour(shownTexel(kSide / 2, kSide / 2)));
    // This sample shows what lies behind the cut-away paper. It is the reference for the rest of
    // the test: a texel that matches it has been cut out.
    const Rgba paper = shownTexel(700, 1024);
    EXPECT_FALSE(isBugColour(paper));
    EXPECT_LT(paper.r, 250) << "the paper is cut away, not shown white";
    EXPECT_EQ(silhouette().thresholdShown, GSculptSilhouetteWidget::kThresholdAtFirst);

    clickSlider(silhouette().thresholdSlider, false);
    frames(1);
    EXPECT_EQ(sculpture().silhouetteThreshold, 0.0f);
    const Rgba middle = shownTexel(kSide / 2, kSide / 2);
    // With the threshold at 0 even the dark bug is cut away, so its middle has to show exactly the
    // same background as the paper's place.
    EXPECT_EQ(middle.r, paper.r);
    EXPECT_EQ(middle.g, paper.g);
    EXPECT_EQ(middle.b, paper.b);

    clickSlider(silhouette().thresholdSlider, true);
    frames(1);
    EXPECT_EQ(sculpture().silhouetteThreshold, 1.0f);
    EXPECT_TRUE(isBugColour(shownTexel(kSide / 2, kSide / 2)));
    EXPECT_EQ(shownTexel(700, 1024).r, paper.r);

    // A new drawing of the same size shows at once: here plain paper, nothing to cut out.
    editor().chooseTab(GSculptEditorWidget::pictureTab);
    // The size stays the same, so nothing about the dimensions tells the page that the picture has
    // changed. The texel check below fails if the silhouette still shows the old bug.
    loadPicture(false);
    editor().chooseTab(GSculptEditorWidget::silhouetteTab);
    frames(1, kFlightSeconds);
    frames(1);
    EXPECT_EQ(shownTexel(kSide / 2, kSide / 2).r, paper.r);
}

TEST_F(SculptEditorTest, TheZoomSliderStopsShortOfAWindowOfNoWidth) {
    openNew();
    showSilhouette();
    const RangeSlider& zoom = silhouette().zoomSlider;
    EXPECT_EQ(silhouette().zoomShown, GSculptSilhouetteWidget::kZoomAtFirst);
    // Pressed at its right end and dragged on past it.
    const GSliderBarWidget& bar = zoom.bar;
    const int y = (bar.top + bar.bottom) / 2;
    press(bar.right - 2, y);
    frames(1);
    // Far beyond the bar, so the value has to stop at its limit however far the pointer travels.
    moveTo(bar.right + 300, y);
    frames(1);
    EXPECT_NEAR(sculpture().silhouetteZoom, GSculptSilhouetteWidget::kClosest, 1e-6f);
    EXPECT_GT(GSculptSilhouetteWidget::kClosest, 0.0f);
    // The camera distance is twice the zoom, which is why the tolerance is doubled as well. A zoom
    // of 0 would put the camera in the picture's plane.
    EXPECT_NEAR(sculpture().distance, 2.0f * GSculptSilhouetteWidget::kClosest, 2e-6f);
    release(bar.right + 300, y);
    frames(1);
    // Panning that close still moves the view by finite steps.
    const ViewportRect& pad = silhouette().panPadRect;
    const int padX = (pad.left + pad.right) / 2;
    const int padY = (pad.top + pad.bottom) / 2;
    press(padX, padY);
    frames(1);
    // Ten pixels to the right move the camera's target to the left, so the picture goes with the
    // pointer. The picture is 1 wide, so the bound below keeps the step under a hundredth of its
    // width at this zoom.
    moveTo(padX + 10, padY);
    frames(1);
    release(padX + 10, padY);
    frames(1);
    EXPECT_TRUE(std::isfinite(sculpture().savedTarget.x));
    EXPECT_LT(sculpture().savedTarget.x, 0.0f) << "the view follows the pointer";
    EXPECT_GT(sculpture().savedTarget.x, -0.01f);

    click(bar.left + 2, y);
    frames(1);
    EXPECT_FLOAT_EQ(sculpture().silhouetteZoom, GSculptSilhouetteWidget::kWidest);
}

TEST_F(SculptEditorTest, TheColumnHoldsThePanPadAtItsBottomWithTheZoomSliderAboveIt) {
    openNew();
    showSilhouette();
    const GSculptSilhouetteWidget& page = silhouette();
    const ViewportRect& column = page.columnRect;
    const ViewportRect& pad = page.panPadRect;
    EXPECT_EQ(column.right - column.left, page.thresholdSlider.width());
    EXPECT_EQ(pad.right - pad.left, column.right - column.left);
    // The pad is square, so its height follows from the column's width.
    EXPECT_EQ(pad.bottom - pad.top, pad.right - pad.left);
    EXPECT_EQ(pad.bottom, page.innerRect.bottom);
    // The zoom bar rests directly on the pad with no gap. Screen y grows downwards, so the bar's
    // bottom edge equals the pad's top edge.
    EXPECT_EQ(page.zoomSlider.bar.bottom, pad.top);
    EXPECT_EQ(page.viewRect.left, page.innerRect.left);
    EXPECT_EQ(page.viewRect.right, column.left);
    // A smaller y is higher up, so the spare slider ends strictly above the zoom bar.
    EXPECT_LT(page.spareSlider.bar.bottom, page.zoomSlider.bar.top);
}

TEST_F(SculptEditorTest, ALostReliefIsToldOnceWhenTheSculptureOpens) {
    start();
    EXPECT_EQ(editor().mesh, nullptr) << "no relief mesh until a sculpture comes";
    app->createProject(NewProject::sculpt);
    frames(40);
    // Copied while the sculpture is open, since the path is needed after the app that owns the
    // project is gone.
    const fs::path relief = sculpture().projectsPath / GSculptProject::kReliefFile;
    app->homeButtonAction();
    frames(40);
    // The first app has to end before the file is replaced: it can then no longer write the
    // relief, and the next start has to read it from disk.
    app.reset();
    // Nine bytes of plain text that do not decode as a relief.
    ASSERT_TRUE(writeFileAtomically(relief, Bytes{'n', 'o', 't', ' ', 'a', ' ', 'r', 'e', 'l'}));

    start();
    const std::string phrase = "could not be read, so it starts flat again";
    // Counts the messages with this phrase over two openings of the same sculpture. One is
    // expected, so the second opening must stay silent about the loss.
    const std::size_t told = messagesWhile(phrase, [&] {
        app->openProject(0);
        frames(2);
        app->homeButtonAction();
        frames(40);
        app->openProject(0);
        frames(2);
    });
    EXPECT_EQ(told, 1u);
    EXPECT_EQ(app->currentScreen, &editor());
}
