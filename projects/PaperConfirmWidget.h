#pragma once
// The few seconds after a photographed drawing was loaded on a picture page: the photo as it was
// taken, with the sheet's outline and four big round handles on its corners, and one big button
// to use the photo as it was instead ("Use my photo as it was"), or, when the child chose that,
// to straighten it again ("Straighten my photo"). The track, vehicle and sculpt picture pages
// share it; each page lays it out over the place its picture is shown and gives it the way to
// load a photo again.
//
// Nothing waits for it: the page has already used and saved the photo as the child's choice
// asks. The step only offers to change that.
//
// Lifecycle: built once with its page. begin() after each photo the page loads; it shows only
// when a sheet was found. It ends after kShowSeconds without a press (fading out over the last
// kFadeSeconds), when the page changes project (end()), and at any press that is not on the
// button or a handle, even one the page never sees (a tab, the home button).
//
// Rules:
//   - The button loads the photo again from its file, the other way, and remembers the choice
//     through the host for the next photo (and the next run).
//   - A handle follows the pointer that holds it, kept on the photo; its release straightens the
//     photo again at the corners now shown (which is also remembered). Corners that make no
//     sheet shape (crossing, or almost no area) put the handle back where it was.
//   - While a handle is held the step stays on show.
//   - Time runs only in draw, by the frame's elapsed time.

#include "gfx/GLTexture.h"
#include "gfx/PaperCapture.h"
#include "ui/Drawing.h"
#include "ui/GWidget.h"
#include "ui/PointerCapture.h"
#include "ui/QuadBatch.h"
#include "ui/Timeline.h"

#include <functional>
#include <string>

class GIcon;
class ScreenHost;

class PaperConfirmWidget : public GWidget {
public:
    static constexpr float kShowSeconds = 6.0f;
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr int kHandleRadius = 22; // logical units, drawn
    static constexpr int kHandleReach = 34;  // logical units from a handle's centre, pressed

    // Loads the photo at `path` as `paper` asks and saves the project; what was done with the
    // paper, or null when nothing could be loaded (the project is then as it was).
    using Reload =
        std::function<PaperCaptureResult*(const std::string& path, const PaperRequest& paper)>;

    PaperConfirmWidget(ScreenHost& host, Reload reload);

    // Loads a new photo as the child last chose, then shows the step when a sheet was found;
    // false when nothing could be loaded.
    bool loadNewPhoto(const std::string& path);
    // How the next new photo is to be treated: as the child last chose.
    PaperRequest newPhotoRequest() const;
    // The photo at `path` was loaded with `capture` as the result: shows the step when a sheet
    // was found. The photo's small copy is taken out of `capture`.
    void begin(PaperCaptureResult& capture, const std::string& path);
    // Hides the step at once.
    void end();
    bool shown() const { return showing.running; }

    void draw(float elapsed) override;
    // True when the press was the step's own (the button, a handle); any other press ends the
    // step and is left to the page.
    bool pointerDown(int pointer, int x, int y) override;
    bool pointerUp(int pointer, int x, int y) override;

    // Where a photo pixel (top row at y = 0) is on the screen, and back (kept on the photo).
    Point2 toScreen(PicturePoint p) const;
    PicturePoint toPhoto(float x, float y) const;
    // The button's words for what it would do now.
    const char* buttonText() const;

    SheetCorners corners{};    // where the handles are, photo pixels
    bool straightened = false; // the page holds the straightened sheet, not the photo as taken
    ViewportRect photoRect;    // where the photo is shown, inside the widget
    ViewportRect buttonRect;   // the one big button
    std::string photoPath;     // the photo's file, loaded again by the button and the handles
    int photoWidth = 0;        // the photo's size, which the corners are measured in
    int photoHeight = 0;
    Timeline showing;           // runs while the step is on show
    PointerCapture handleDrag;  // a handle being held ...
    int heldCorner = 0;         // ... and which
    PicturePoint cornerAtPress; // where it was when it was pressed
    unsigned pressesSeen = 0;   // the presses routed when the step last heard of one

private:
    void place();
    // Loads the photo again as `paper` asks; the step follows when it worked.
    bool reloadAs(const PaperRequest& paper);
    // Plain shapes take their colour from an atlas's white texel: the photo's must not be bound.
    void usePlainTexture();
    void drawHandles(float alpha);
    void drawButton(float alpha);

    ScreenHost* host;
    Reload reload;
    GLTexture photo;   // the small copy of the photo as taken
    int copyWidth = 0; // its size in texels, within the texture's powers of two
    int copyHeight = 0;
    const GIcon* plain; // any icon of the atlas: its texture's white texel colours the shapes
};
