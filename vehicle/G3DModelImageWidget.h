#pragma once
// The vehicle editor's picture page: the vehicle's drawing shown flat, and on the right a column
// with the size slider (a person drawn to scale beside the vehicle), the "is a vehicle" tick box,
// the direction-of-travel arrow and the button that loads a drawing. A vehicle started from a
// bug template also gets a panel on the left with the two templates, the button that opens the
// printable templates, and the steps: pick a bug, print it and colour it in, scan it and load it.
//
// Loading: a plain picture (JPEG or PNG) becomes the drawing, turned upright when a phone wrote
// it sideways; a vehicle's competition picture brings back that whole vehicle. A cancelled
// chooser or a picture that cannot be read leaves the vehicle as it was.
//
// Rules:
//   - Every change is saved at once through saveAfterGesture: a new drawing with its pictures,
//     the rest with the data file.
//   - The size stays within 0.02..0.25, whatever the pointer does.
//   - Choosing the direction of travel makes the model a vehicle too; unticking the vehicle box
//     leaves the direction as it was.
//
// A photographed drawing is followed by the few seconds of paperConfirm over the drawing.
//
// The sculpt editor's picture page is this page with another look (PicturePageLook): an ant for
// the thumb, and the steps of making a drawing at the top of the column.
//
// Built once with the editor; its own state is the size drag, whether the model flies over it
// and paperConfirm (setProject resets them), everything else is read from the vehicle every
// frame.

#include "projects/PaperConfirmWidget.h"
#include "ui/Colour.h"
#include "ui/GIconButtonWidget.h"
#include "ui/GWidget.h"
#include "ui/QuadBatch.h"
#include "ui/RangeSlider.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class G3DModelProject;
class GIcon;
class ScreenHost;

// What a picture page built on this one shows differently: the size slider's thumb, and whether
// the column's top lists the steps of making a drawing while the model is not from a template.
struct PicturePageLook {
    const char* thumbAtlas = "Marrowby_RGBA";
    const char* thumbIcon = "personGraphic";
    Colour thumbColour{255, 255, 255, 200};
    bool showsSteps = false;
};

class G3DModelImageWidget : public GWidget {
public:
    static constexpr int kColumnWidth = 250; // the right-hand column and the template panel
    static constexpr float kSmallest = 0.02f;
    static constexpr float kLargest = 0.25f;
    static constexpr int kTemplateColumns = 4;

    explicit G3DModelImageWidget(ScreenHost& host, const PicturePageLook& look = {});

    void setProject(G3DModelProject* model);
    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;
    bool pointerUp(int pointer, int x, int y) override;

    // Asks for a picture with the open dialog and loads it.
    void loadDrawing();
    // Loads the chosen picture (none when the dialog was cancelled) and saves the vehicle with
    // its new pictures; false, and nothing changed or written, when nothing was loaded. A
    // photographed drawing is used as the child last chose, and the confirm step follows.
    bool importPicture(const std::optional<std::string>& path);
    // The same for a picture loaded again, with its paper treated as `paper` asks.
    bool importPicture(const std::optional<std::string>& path, const PaperRequest& paper);
    // Makes template 0 (the bee) or 1 (the grasshopper) the vehicle's model and drawing, and
    // saves it; false, and nothing changed, when the template cannot be read.
    bool chooseTemplate(int index);
    void toggleVehicle();
    void toggleDirection();
    // The template cell under the point, or -1.
    int templateAt(int x, int y) const;
    // The printable bug templates, in the data folder's Resources/.
    static std::filesystem::path bugTemplatesPath();

    ScreenHost* host;
    PicturePageLook look;
    G3DModelProject* project = nullptr; // the vehicle being edited
    // Told after a new drawing or template has been loaded into the project.
    std::function<void()> pictureChanged;
    bool opening = false;           // the model flies over the page: the drawing waits
    GIconButtonWidget loadButton;   // "LoadTrackGraphic"
    RangeSlider sizeSlider;         // the person beside the vehicle
    ViewportRect innerRect;         // the page inside its frame
    ViewportRect pictureRect;       // where the drawing is shown
    ViewportRect panelRect;         // the right-hand column
    ViewportRect templatePanelRect; // the template panel; empty without a template
    ViewportRect sizeTrackRect;     // the size slider's track, 64 high
    ViewportRect vehicleBoxRect;    // the tick box ...
    ViewportRect vehicleHitRect;    // ... and it with its label, for presses
    ViewportRect directionBoxRect;
    ViewportRect directionHitRect;
    ViewportRect templateGridRect;
    int templateCellWidth = 0;
    int templateCellHeight = 0;
    ViewportRect printButtonRect;
    float pictureScreenWidth = 0.0f; // the drawing's width on screen, measured every frame
    const GIcon* sliderTop;
    const GIcon* sliderBottom;
    const GIcon* person; // the size slider's thumb
    const GIcon* unticked;
    const GIcon* ticked;
    const GIcon* vehicleText;
    const GIcon* directionText;
    const GIcon* leftArrow;
    const GIcon* rightArrow;
    const GIcon* selectABugTemplate;
    const GIcon* colourInYourBug;
    const GIcon* scanOrTakePhoto;
    const GIcon* templateThumbnails[2];
    const GIcon* printTemplate;
    const GIcon* steps[3];           // grab a pencil, draw, scan: shown when the look asks for them
    PaperConfirmWidget paperConfirm; // over the drawing for a while after a photo was loaded

private:
    PaperCaptureResult* reloadPhoto(const std::string& path, const PaperRequest& paper);
    void drawTemplatePanel();
    void drawSteps();
    void drawToggles();
    void drawSizeSlider();
};
