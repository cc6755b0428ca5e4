// The few seconds after a phone photo of a drawing was loaded on a picture page: the found corners
// over the photo, the button that uses the photo as it was (or straightens it again), handles
// that straighten it again where they are dragged, and the choice remembered for the next photo
// and the next run.

#include "app/ProgramSettings.h"
#include "app/SettingsFile.h"
#include "gfx/PictureFiles.h"
#include "projects/PaperConfirmWidget.h"
#include "support/GLTestContext.h"
#include "support/PaperPhotos.h"
#include "support/Screenshot.h"
#include "support/TrackEditorDriver.h"
#include "ui/Rectangles.h"
#include "vehicle/G3DModelEditorWidget.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr float kFlightSeconds = 0.6f;
constexpr float kFrame = AppDriver::kFrameSeconds;

// The frames the step lasts without a press.
int framesOnShow() {
    return static_cast<int>(std::ceil(PaperConfirmWidget::kShowSeconds / kFrame));
}

// Whether `picture` holds the photo exactly as decoded, its top-left corner at (left, top).
bool holdsPhoto(const GLTexture& picture, const DecodedPicture& photo, int left, int top) {
    if (left + photo.width > picture.width || top + photo.height > picture.height) {
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(photo.width) * 4;
    for (int y = 0; y < photo.height; ++y) {
        // The decoder's rows are bottom-up, the picture's top-down.
        const std::uint8_t* from =
            &photo.pixels[static_cast<std::size_t>(photo.height - 1 - y) * rowBytes];
        const std::uint8_t* held =
            &picture.pixels[(static_cast<std::size_t>(top + y) * picture.width + left) * 4];
        if (std::memcmp(from, held, rowBytes) != 0) {
            return false;
        }
    }
    return true;
}

bool savedAsHeld(const fs::path& file, const GLTexture& picture) {
    const DecodeResult saved = decodePng(file.string(), false, false);
    return saved.picture && saved.picture->pixels == picture.pixels;
}

bool isOrange(Rgba p) {
    return p.r > 200 && p.g > 60 && p.g < 150 && p.b < 60;
}

class PaperConfirmTest : public ::testing::Test, public TrackEditorDriver {
protected:
    void SetUp() override {
        before = programSettings();
        ProgramSettings settings;
        settings.writtenTo = settingsFile();
        setProgramSettings(settings);
        photo = base / "phone.jpg";
        writePhoneShot(photo, kPortraitShot);
    }
    void TearDown() override { setProgramSettings(before); }

    fs::path settingsFile() const { return base / "config" / "quillory.conf"; }
    // The settings as the next run reads them.
    ProgramSettings settingsNextRun() const {
        ProgramSettings settings = readSettingsFiles({settingsFile()}).settings;
        settings.writtenTo = settingsFile();
        return settings;
    }
    DecodedPicture photoAsTaken() const {
        DecodeResult decoded = decodePicture(photo.string());
        EXPECT_TRUE(decoded.picture);
        return decoded.picture ? std::move(*decoded.picture) : DecodedPicture{};
    }
    void openVehicle() {
        start();
        app->createProject(NewProject::vehicle);
        frames(1, kFlightSeconds);
        ASSERT_EQ(app->currentScreen, &app->vehicleEditor);
    }
    G3DModelImageWidget& vehiclePage() { return app->vehicleEditor.picturePage; }
    G3DModelProject& vehicle() { return *app->vehicleEditor.project; }

    static void clickButton(AppDriver& driver, const PaperConfirmWidget& step) {
        const ViewportRect& b = step.buttonRect;
        driver.click((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    }
    static Point2 handle(const PaperConfirmWidget& step, int corner) {
        return step.toScreen(step.corners[static_cast<std::size_t>(corner)]);
    }

    ProgramSettings before;
    fs::path photo;
};

} // namespace

TEST_F(PaperConfirmTest, OnTheTrackPageTheButtonPutsBackThePhotoAsTakenAndRewritesTheFiles) {
    ASSERT_TRUE(openNewTrack());
    GMapImageWidget& page = editor().picturePage;
    ASSERT_TRUE(page.importPicture(photo.string()));
    const PaperConfirmWidget& step = page.paperConfirm;
    ASSERT_TRUE(step.shown());
    EXPECT_TRUE(step.straightened);
    EXPECT_STREQ(step.buttonText(), "Use my photo as it was");
    frames(1);
    // The photo's upload leaves the page's plain shapes in their own colour.
    const Rgba panel = readLogicalPixel(page.panelRect.left + 10, page.panelRect.top + 100);
    EXPECT_EQ(panel.r, 245);
    EXPECT_EQ(panel.b, 245);
    // The handles stand on the sheet's corners over the photo, inside the 3D view.
    const float near = 0.02f * 1000;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(step.corners[i].x, kPortraitShot.sheet[i].x, near) << i;
        EXPECT_NEAR(step.corners[i].y, kPortraitShot.sheet[i].y, near) << i;
        const Point2 c = handle(step, i);
        EXPECT_TRUE(rectContains(page.trackViewRect(), c.x, c.y)) << i;
        EXPECT_TRUE(isOrange(readLogicalPixel(static_cast<int>(c.x), static_cast<int>(c.y)))) << i;
    }
    ASSERT_TRUE(saveScreenshot("paper", "track-page-confirm"));

    clickButton(*this, step);
    const DecodedPicture taken = photoAsTaken();
    const int side = track().picture.width;
    EXPECT_TRUE(
        holdsPhoto(track().picture, taken, (side - taken.width) / 2, (side - taken.height) / 2));
    EXPECT_TRUE(savedAsHeld(track().currentFolder() / "landscape.png", track().picture));
    EXPECT_TRUE(step.shown()) << "the step stays to offer the way back";
    EXPECT_FALSE(step.straightened);
    EXPECT_STREQ(step.buttonText(), "Straighten my photo");
    EXPECT_TRUE(programSettings().photosAsTaken);

    // And back again, at the same corners.
    clickButton(*this, step);
    EXPECT_TRUE(step.straightened);
    EXPECT_FALSE(programSettings().photosAsTaken);
    EXPECT_NE(track().picture.width * track().picture.height, 0);
    EXPECT_FALSE(
        holdsPhoto(track().picture, taken, (side - taken.width) / 2, (side - taken.height) / 2));
    EXPECT_TRUE(savedAsHeld(track().currentFolder() / "landscape.png", track().picture));
}

TEST_F(PaperConfirmTest, DraggingAHandleOnTheVehiclePageStraightensAgainAtTheNewCorners) {
    openVehicle();
    G3DModelImageWidget& page = vehiclePage();
    ASSERT_TRUE(page.importPicture(photo.string()));
    const PaperConfirmWidget& step = page.paperConfirm;
    ASSERT_TRUE(step.shown());
    frames(1);
    ASSERT_TRUE(saveScreenshot("paper", "vehicle-page-confirm"));
    const std::vector<std::uint8_t> found = vehicle().picture.pixels;

    // The top-left handle, pulled 30 units down and right, and held there a while.
    const Point2 from = handle(step, 0);
    const int x = static_cast<int>(from.x);
    const int y = static_cast<int>(from.y);
    press(x, y);
    frames(1);
    moveTo(x + 30, y + 30);
    frames(framesOnShow() + 10);
    EXPECT_TRUE(step.shown()) << "held, the step stays";
    const PicturePoint dragged = step.corners[0];
    EXPECT_GT(dragged.x, kPortraitShot.sheet[0].x + 10);
    EXPECT_GT(dragged.y, kPortraitShot.sheet[0].y + 10);
    release(x + 30, y + 30);
    frames(1);

    EXPECT_TRUE(step.straightened);
    ASSERT_TRUE(vehicle().paperCapture.changed);
    EXPECT_EQ(vehicle().paperCapture.corners[0].x, step.corners[0].x);
    EXPECT_EQ(vehicle().paperCapture.corners[0].y, step.corners[0].y);
    EXPECT_NE(vehicle().picture.pixels, found);
    EXPECT_TRUE(savedAsHeld(vehicle().projectsPath / "landscape.png", vehicle().picture));

    // Pulled across the sheet onto the far corner, the corners cross: the handle goes back and
    // the picture stays.
    const std::vector<std::uint8_t> redone = vehicle().picture.pixels;
    const Point2 top = handle(step, 0);
    const Point2 far = handle(step, 2);
    press(static_cast<int>(top.x), static_cast<int>(top.y));
    frames(1);
    moveTo(static_cast<int>(far.x) + 20, static_cast<int>(far.y) + 20);
    frames(1);
    release(static_cast<int>(far.x) + 20, static_cast<int>(far.y) + 20);
    frames(1);
    EXPECT_NEAR(step.corners[0].x, dragged.x, 2.0f);
    EXPECT_NEAR(step.corners[0].y, dragged.y, 2.0f);
    EXPECT_EQ(vehicle().picture.pixels, redone);
}

TEST_F(PaperConfirmTest, TheChoiceHoldsForTheNextPhotoAndTheNextRun) {
    openVehicle();
    G3DModelImageWidget& page = vehiclePage();
    ASSERT_TRUE(page.importPicture(photo.string()));
    frames(1);
    clickButton(*this, page.paperConfirm);
    ASSERT_TRUE(programSettings().photosAsTaken);

    // The next run reads the choice from the user's settings file.
    const ProgramSettings nextRun = settingsNextRun();
    EXPECT_TRUE(nextRun.photosAsTaken);
    setProgramSettings(ProgramSettings{});
    setProgramSettings(nextRun);

    // The next photo is used as taken, and the step offers to straighten it.
    frames(framesOnShow() + 1);
    ASSERT_FALSE(page.paperConfirm.shown());
    ASSERT_TRUE(page.importPicture(photo.string()));
    const DecodedPicture taken = photoAsTaken();
    EXPECT_TRUE(vehicle().paperCapture.found);
    EXPECT_FALSE(vehicle().paperCapture.changed);
    EXPECT_TRUE(holdsPhoto(vehicle().picture, taken, 0, 0));
    ASSERT_TRUE(page.paperConfirm.shown());
    EXPECT_STREQ(page.paperConfirm.buttonText(), "Straighten my photo");
    frames(1);
    clickButton(*this, page.paperConfirm);
    EXPECT_TRUE(vehicle().paperCapture.changed);
    EXPECT_FALSE(settingsNextRun().photosAsTaken);
}

TEST_F(PaperConfirmTest, TheStepFadesAfterItsSecondsAndEndsAtAnyOtherPress) {
    ASSERT_TRUE(openNewTrack());
    GMapImageWidget& page = editor().picturePage;
    const PaperConfirmWidget& step = page.paperConfirm;

    ASSERT_TRUE(page.importPicture(photo.string()));
    frames(framesOnShow() - 2);
    EXPECT_TRUE(step.shown());
    frames(3);
    EXPECT_FALSE(step.shown());

    // A press on the page's own panel.
    ASSERT_TRUE(page.importPicture(photo.string()));
    frames(1);
    click((page.panelRect.left + page.panelRect.right) / 2, page.panelRect.top + 200);
    EXPECT_FALSE(step.shown());

    // A tab: the page never hears of the press, and back on it the step is gone.
    ASSERT_TRUE(page.importPicture(photo.string()));
    frames(1);
    pressTab(GMapEditorWidget::heightTab);
    frames(2);
    pressTab(GMapEditorWidget::pictureTab);
    frames(2);
    EXPECT_FALSE(step.shown());
    EXPECT_TRUE(track().paperCapture.changed) << "the straightened sheet stays in use";

    // A picture without a sheet has no step.
    const fs::path scan = base / "scan.jpg";
    writeJpegPhoto(scan, scannedDrawing(600, 848), 1);
    ASSERT_TRUE(page.importPicture(scan.string()));
    EXPECT_FALSE(step.shown());
}
