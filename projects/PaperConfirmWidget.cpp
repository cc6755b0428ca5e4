/*
 * Shows a photo for a while over the page, with its sheet's four corners as draggable handles and
 * a button that switches between the straightened picture and the photo as taken. begin takes over
 * the photo and starts the showing timer; draw runs that timer down, fades the photo out at its
 * end and follows a held corner. Pressing the button or letting go of a moved corner calls reload
 * again with the same path. Any other press ends the showing, and place must have set the
 * rectangles before anything is drawn or hit.
 */
#include "projects/PaperConfirmWidget.h"

#include "gfx/BoundTexture.h"
#include "projects/ScreenHost.h"
#include "ui/BitmapFont.h"
#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/PanelPieces.h"
#include "ui/PointerModel.h"
#include "ui/Rectangles.h"
#include "ui/ScreenMetrics.h"
#include "ui/UiSkin.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Round the photo: room for the handles on its corners.
constexpr int kPhotoInset = PaperConfirmWidget::kHandleRadius + 4;
// Behind the photo, so that it stands out from the page under it.
constexpr Colour kBackdrop{60, 60, 60, 0};
// The sheet's outline: its half width, and the handles' dark rim.
constexpr float kOutlineHalfWidth = 4.0f;
constexpr int kHandleRim = 4;
constexpr int kHandleSegments = 32;
// The button: its height, the room beside its words, its gap above the widget's bottom and
// below the photo, and how far its fill stays inside its rounded frame.
constexpr int kButtonHeight = 56;
// On each side of the words, so it counts twice in the button's width.
constexpr int kButtonPadding = 36;
constexpr int kButtonRise = 24;
constexpr int kButtonGap = 12;
constexpr int kButtonFillInset = 4;
constexpr Colour kButtonText{255, 255, 255, 0};

// Colour with its opacity scaled by `alpha` (0..1).
Colour faded(Colour colour, float alpha) {
    // Transparency runs from 0 (opaque) to 255 (clear), so the scaling is done on its complement:
    // an opaque colour at alpha 0.5 has opacity 127.5, rounded to 128, and gets transparency 127.
    // The clamp matters because draw passes an alpha above 1 until the fade begins.
    const float opacity = (255 - colour.transparency) * std::clamp(alpha, 0.0f, 1.0f);
    colour.transparency = 255 - static_cast<int>(std::lround(opacity));
    return colour;
}

// A fan of 32 triangles round the centre, each spanning 11.25 degrees; the last one ends at the
// full turn, which closes the circle.
void addFilledCircle(Point2 centre, float radius, Colour colour) {
    const VertexColour c = vertexColour(colour, colour.alpha());
    for (int i = 0; i < kHandleSegments; ++i) {
        const double a0 = 2.0 * std::numbers::pi * i / kHandleSegments;
        const double a1 = 2.0 * std::numbers::pi * (i + 1) / kHandleSegments;
        const Point2 p0{centre.x + radius * static_cast<float>(std::cos(a0)),
                        centre.y + radius * static_cast<float>(std::sin(a0))};
        const Point2 p1{centre.x + radius * static_cast<float>(std::cos(a1)),
                        centre.y + radius * static_cast<float>(std::sin(a1))};
        addTriangle2D(centre, p0, p1, c, c, c);
    }
}

} // namespace

PaperConfirmWidget::PaperConfirmWidget(ScreenHost& host_, Reload reload_)
    : host(&host_), reload(std::move(reload_)),
      plain(findIcon("Marrowby_RGBA", "LoadTrackGraphic")) {}

bool PaperConfirmWidget::loadNewPhoto(const std::string& path) {
    // A null result leaves whatever is showing as it was, since begin has not run yet.
    PaperCaptureResult* capture = reload(path, newPhotoRequest());
    if (capture == nullptr) {
        return false;
    }
    begin(*capture, path);
    return true;
}

PaperRequest PaperConfirmWidget::newPhotoRequest() const {
    return {host->photosAsTaken() ? PaperTreatment::keep : PaperTreatment::straighten, {}};
}

// Takes the pixels out of `capture`, even when no sheet was found, so the caller must not expect
// them there afterwards. An earlier showing ends first and therefore does not outlive a new
// picture without a sheet.
void PaperConfirmWidget::begin(PaperCaptureResult& capture, const std::string& path) {
    end();
    DecodedPicture copy = std::move(capture.photo);
    capture.photo = {};
    if (!capture.found || copy.width <= 0 || copy.height <= 0) {
        return;
    }
    photo.upload(copy.width, copy.height, 4, copy.pixels.data(), false, true, true, false);
    // The upload binds the photo, and the page's plain shapes drawn next sample whatever is
    // bound (the picture just loaded before it): an atlas gives them its white texel.
    usePlainTexture();
    // Two sizes are kept: the copy's is the part of the texture to draw, while the corners are
    // measured in pixels of photoWidth x photoHeight.
    copyWidth = copy.width;
    copyHeight = copy.height;
    corners = capture.corners;
    photoWidth = capture.photoWidth;
    photoHeight = capture.photoHeight;
    straightened = capture.changed;
    photoPath = path;
    // The count as it stands now; draw takes a later difference to mean that a press went
    // elsewhere.
    pressesSeen = pointers().pressesRouted;
    showing.start(kShowSeconds);
}

// The drag must be dropped too: a handle still marked as held would keep restarting the timer of
// the next photo.
void PaperConfirmWidget::end() {
    showing.stop();
    handleDrag.held = false;
}

// Recomputed for each frame and press, because the widget's bounds and the button's words can
// change in between.
void PaperConfirmWidget::place() {
    // The photo above the button, so that no handle is ever under it.
    const int buttonTop = bottom - kButtonRise - kButtonHeight;
    const int areaWidth = std::max(1, width() - 2 * kPhotoInset);
    const int areaHeight = std::max(1, buttonTop - kButtonGap - top - 2 * kPhotoInset);
    // The smaller ratio makes the whole photo fit: 2000 x 1000 in an area of 500 x 400 gives 0.25
    // and not 0.4, so it is shown as 500 x 250 with 75 free above and below. Small photos are
    // enlarged the same way.
    const float scale = std::min(static_cast<float>(areaWidth) / std::max(1, photoWidth),
                                 static_cast<float>(areaHeight) / std::max(1, photoHeight));
    const int shownWidth = static_cast<int>(photoWidth * scale);
    const int shownHeight = static_cast<int>(photoHeight * scale);
    const int x = (left + right) / 2 - shownWidth / 2;
    const int y = top + kPhotoInset + (areaHeight - shownHeight) / 2;
    photoRect = {x, y, x + shownWidth, y + shownHeight};

    const int buttonWidth = textWidth(uiSkin().arial11Bold, buttonText()) + 2 * kButtonPadding;
    const int buttonLeft = (left + right) / 2 - buttonWidth / 2;
    buttonRect = {buttonLeft, buttonTop, buttonLeft + buttonWidth, bottom - kButtonRise};
}

// Names what a press will do, so it is the opposite of the present state.
const char* PaperConfirmWidget::buttonText() const {
    return straightened ? "Use my photo as it was" : "Straighten my photo";
}

// The half moves from a pixel's index to its centre: in a photo 1000 wide, shown 500 wide from x =
// 100, pixel 0 lies at 100.25.
Point2 PaperConfirmWidget::toScreen(PicturePoint p) const {
    const float sx = static_cast<float>(photoRect.right - photoRect.left) / std::max(1, photoWidth);
    const float sy =
        static_cast<float>(photoRect.bottom - photoRect.top) / std::max(1, photoHeight);
    return {photoRect.left + (p.x + 0.5f) * sx, photoRect.top + (p.y + 0.5f) * sy};
}

// The inverse of toScreen. The clamp holds a corner on the photo when the pointer leaves it: with
// a width of 1000, x stays within 0 to 999.
PicturePoint PaperConfirmWidget::toPhoto(float x, float y) const {
    const float sx = static_cast<float>(std::max(1, photoRect.right - photoRect.left)) / photoWidth;
    const float sy =
        static_cast<float>(std::max(1, photoRect.bottom - photoRect.top)) / photoHeight;
    return {std::clamp((x - photoRect.left) / sx - 0.5f, 0.0f, photoWidth - 1.0f),
            std::clamp((y - photoRect.top) / sy - 0.5f, 0.0f, photoHeight - 1.0f)};
}

void PaperConfirmWidget::draw(float elapsed) {
    if (!showing.running) {
        return;
    }
    const PointerModel& model = pointers();
    // A press went somewhere else: a tab, the home button.
    if (model.pressesRouted != pressesSeen) {
        end();
        return;
    }
    // The held corner follows the pointer and the timer starts over each frame, so the photo
    // cannot fade during a drag.
    if (handleDrag.held) {
        const int p = handleDrag.heldPointer;
        corners[static_cast<std::size_t>(heldCorner)] =
            toPhoto(model.pointerX[p], model.pointerY[p]);
        showing.start(kShowSeconds);
    } else if (showing.advance(elapsed)) {
        return;
    }
    place();
    // Time left, in units of the fade: above 1 until the last kFadeSeconds, then falling to 0.
    const float alpha = (showing.duration - showing.elapsed) / kFadeSeconds;

    usePlainTexture();
    drawRectangle(left, top, right, bottom, faded(kBackdrop, alpha));
    // The texture's sides are powers of two; the pixel doubling that drawQuad applies to its
    // source is undone through the texture size it is given.
    const int k = screenMetrics().pixelDoubling ? 2 : 1;
    drawQuad(&photo, 0, 0, copyWidth, copyHeight, photoRect.left, photoRect.top, photoRect.right,
             photoRect.bottom, k * photo.width, k * photo.height, faded(kOpaqueWhite, alpha));
    drawHandles(alpha);
    drawButton(alpha);
}

void PaperConfirmWidget::usePlainTexture() {
    if (plain != nullptr && boundTexture() != plain->texture) {
        // Shapes already queued were meant for the texture bound so far, so they are flushed
        // before the change.
        flushBatch(true, true);
        bindTexture(plain->texture);
    }
    setBatchMode(BatchMode::Sharp2D);
}

void PaperConfirmWidget::drawHandles(float alpha) {
    usePlainTexture();
    const Colour outline = faded(kAccentOrange, alpha);
    for (int i = 0; i < 4; ++i) {
        const Point2 a = toScreen(corners[static_cast<std::size_t>(i)]);
        // The remainder joins corner 3 back to corner 0 and closes the outline.
        const Point2 b = toScreen(corners[static_cast<std::size_t>((i + 1) % 4)]);
        addLine2D(outline, a.x, a.y, b.x, b.y, kOutlineHalfWidth);
    }
    // A second pass, so that the discs cover the ends of the lines. The smaller disc over the
    // black one leaves the rim.
    for (int i = 0; i < 4; ++i) {
        const Point2 c = toScreen(corners[static_cast<std::size_t>(i)]);
        const bool held = handleDrag.held && heldCorner == i;
        addFilledCircle(c, kHandleRadius, faded(kOpaqueBlack, alpha));
        addFilledCircle(c, kHandleRadius - kHandleRim,
                        faded(held ? kOpaqueWhite : kAccentOrange, alpha));
    }
}

void PaperConfirmWidget::drawButton(float alpha) {
    const ViewportRect& b = buttonRect;
    drawRectangle(b.left + kButtonFillInset, b.top + kButtonFillInset, b.right - kButtonFillInset,
                  b.bottom - kButtonFillInset, faded(kAccentOrange, alpha));
    drawPanelTinted(uiSkin().radius7, b.left, b.top, b.right, b.bottom, faded(kOpaqueWhite, alpha));
    drawText(uiSkin().arial11Bold, buttonText(), (b.left + b.right) / 2, (b.top + b.bottom) / 2,
             kAlignCentre, kAlignMiddle, faded(kButtonText, alpha));
}

bool PaperConfirmWidget::pointerDown(int pointer, int x, int y) {
    if (!showing.running) {
        return false;
    }
    // Without this the next draw would take this press for one that went elsewhere and end the
    // showing.
    pressesSeen = pointers().pressesRouted;
    place();
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    if (rectContains(buttonRect, fx, fy)) {
        // Kept in a local because reloadAs changes `straightened` before the choice is remembered.
        // The choice is remembered only when the reload worked.
        const bool toAsTaken = straightened;
        const PaperTreatment treatment =
            toAsTaken ? PaperTreatment::keep : PaperTreatment::straighten;
        if (reloadAs({treatment, corners})) {
            host->rememberPhotosAsTaken(toAsTaken);
        }
        return true;
    }
    for (int i = 0; i < 4; ++i) {
        const Point2 c = toScreen(corners[static_cast<std::size_t>(i)]);
        // The first corner within reach wins when two lie close together.
        if (std::hypot(c.x - fx, c.y - fy) <= kHandleReach) {
            handleDrag.capture(pointer);
            heldCorner = i;
            cornerAtPress = corners[static_cast<std::size_t>(i)];
            showing.start(kShowSeconds);
            return true;
        }
    }
    // A press beside the button and the handles puts the photo away and is left for others to
    // take.
    end();
    return false;
}

bool PaperConfirmWidget::pointerUp(int pointer, int x, int y) {
    if (!handleDrag.release(pointer)) {
        return false;
    }
    // A reference into `corners`, so the shape test and the reload below already see the new
    // position.
    auto& corner = corners[static_cast<std::size_t>(heldCorner)];
    corner = toPhoto(static_cast<float>(x), static_cast<float>(y));
    const bool moved = corner.x != cornerAtPress.x || corner.y != cornerAtPress.y;
    if (!moved) {
        return true;
    }
    // An impossible shape is turned down before any reload; either failure puts the corner back
    // where it was at the press.
    if (!isSheetShape(corners, photoWidth, photoHeight) ||
        !reloadAs({PaperTreatment::straighten, corners})) {
        corner = cornerAtPress;
        return true;
    }
    // Moving a corner asks for a straightened picture, so that becomes the remembered choice.
    host->rememberPhotosAsTaken(false);
    return true;
}

// Restarts the timer whether or not the reload works. `straightened` changes only on success,
// which keeps the button's words in step with the loaded picture; the photo and corners on show
// are not replaced.
bool PaperConfirmWidget::reloadAs(const PaperRequest& paper) {
    showing.start(kShowSeconds);
    if (reload(photoPath, paper) == nullptr) {
        return false;
    }
    straightened = paper.treatment == PaperTreatment::straighten;
    return true;
}
