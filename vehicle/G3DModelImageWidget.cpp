/*
 * Lays out, draws and works the page with the flat drawing and its settings. A frame lays the page
 * out again, takes over a held size drag, renders the model and measures how wide the drawing came
 * out; that width then sets the height of the slider's person. Presses are tested against the
 * rectangles the last layout left. A picture from the open dialog goes through the confirm step,
 * which calls back into the loader given to it in the constructor. Loaded pictures, templates,
 * toggles and finished size drags end in saveAfterGesture.
 */
#include "vehicle/G3DModelImageWidget.h"

#include "gfx/PictureFiles.h"
#include "platform/BaseFolder.h"
#include "projects/GestureSave.h"
#include "projects/ScreenHost.h"
#include "ui/Cursor.h"
#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/PanelPieces.h"
#include "ui/Rectangles.h"
#include "ui/UiSkin.h"
#include "vehicle/G3DModelProject.h"
#include "vehicle/ViewProjection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace {

constexpr const char* kAtlas = "Marrowby_RGBA";
constexpr const char* kSecondAtlas = "Marrowby2_RGBA";
constexpr const char* kBugTemplatesDocument = "BugTemplates.pdf";

constexpr Colour kPanelColour{235, 235, 235, 0};
constexpr Colour kCellColour{255, 255, 255, 0};
constexpr Colour kPrintButtonColour{255, 255, 255, 150};
constexpr int kFadedToggle = 200; // the direction arrow of a model that is no vehicle

// The right-hand column, from the bottom up: the load button 30 in from the column's left and
// 34 above the page's bottom; the toggles 42 in, the direction arrow 20 above the button and the
// tick box 16 above the arrow, each with its label 12 to its right; the size track, 64 high,
// 4 above the tick box.
constexpr int kLoadButtonInset = 30;
constexpr int kLoadButtonRise = 34;
constexpr int kToggleInset = 42;
constexpr int kDirectionGap = 20;
constexpr int kVehicleGap = 16;
constexpr int kLabelGap = 12;
constexpr int kTrackHeight = 64;
constexpr int kTrackGap = 4;

// The template panel, from the top: the heading 16 in from the panel's corner, the grid 10
// below it with 16 on each side, the print button 10 below the grid, and the two steps 25 below
// the item above each.
constexpr int kPanelInset = 16;
constexpr int kGridGap = 10;
constexpr int kStepGap = 25;
// The steps of making a drawing, at the top of the right-hand column: the first 30 in from the
// column's corner, each next one 25 below the one above.
constexpr int kStepsInset = 30;

// A missing icon counts as zero wide and zero high, so the layout still works and only closes up
// where the icon would have been.
int iconWidth(const GIcon* icon) {
    return icon != nullptr ? icon->width() : 0;
}

int iconHeight(const GIcon* icon) {
    return icon != nullptr ? icon->height() : 0;
}

// An icon with its label to its right, centred on it; the rectangle that takes presses holds
// both.
void placeToggle(int left, int bottom, int width, int height, const GIcon* label, ViewportRect& box,
                 ViewportRect& hit) {
    // The box hangs from its bottom edge because the column is stacked upwards. With a box from
    // 100 to 120 and a label 30 high, labelTop is 110 - 15 = 95, and the press rectangle grows to
    // 95..125 to hold the taller label.
    box = {left, bottom - height, left + width, bottom};
    const int labelLeft = box.right + kLabelGap;
    const int labelTop = (box.top + box.bottom) / 2 - iconHeight(label) / 2;
    hit = {box.left, std::min(box.top, labelTop), labelLeft + iconWidth(label),
           std::max(box.bottom, labelTop + iconHeight(label))};
}

// Repeats the label position worked out in placeToggle; change both together, or the label is
// drawn away from the area that takes its presses.
void drawLabelled(const GIcon* icon, const ViewportRect& box, const GIcon* label, Colour colour) {
    drawIcon(icon, box.left, box.top, colour);
    drawIcon(label, box.right + kLabelGap, (box.top + box.bottom) / 2 - iconHeight(label) / 2,
             colour);
}

} // namespace

// The look is declared before the icons in the class, so it is already set when the thumb is
// looked up. The confirm step keeps a callback bound to this object's address, so the page must
// not be moved or copied while that callback is in use.
G3DModelImageWidget::G3DModelImageWidget(ScreenHost& host_, const PicturePageLook& look_)
    : host(&host_), look(look_), sliderTop(findIcon(kAtlas, "magnifySliderTopBackground")),
      sliderBottom(findIcon(kAtlas, "magnifySliderBottomBackground")),
      person(findIcon(look.thumbAtlas, look.thumbIcon)),
      unticked(findIcon(kAtlas, "tickBoxUnticked")), ticked(findIcon(kAtlas, "tickBoxTicked")),
      vehicleText(findIcon(kAtlas, "vehicleText")),
      directionText(findIcon(kAtlas, "directionOfTravelText")),
      leftArrow(findIcon(kAtlas, "leftArrow")), rightArrow(findIcon(kAtlas, "rightArrow")),
      selectABugTemplate(findIcon(kSecondAtlas, "selectABugTemplate")),
      colourInYourBug(findIcon(kSecondAtlas, "colourInYourBug")),
      scanOrTakePhoto(findIcon(kSecondAtlas, "scanOrTakePhoto")),
      templateThumbnails{findIcon(kSecondAtlas, "beeThumbnail"),
                         findIcon(kSecondAtlas, "grasshopperThumbnail")},
      printTemplate(findIcon(kSecondAtlas, "printTemplate")),
      steps{findIcon(kSecondAtlas, "GrabAPencil"), findIcon(kSecondAtlas, "drawSomething"),
            findIcon(kSecondAtlas, "ScanRaceTrack")},
      paperConfirm(host_, std::bind_front(&G3DModelImageWidget::reloadPhoto, this)) {
    // Has to be set before the first layout, which takes the button's size from this icon.
    loadButton.setIcon(findIcon(kAtlas, "LoadTrackGraphic"));
    sizeSlider.setRange(kSmallest, kLargest);
    // The person drawn to scale is the knob.
    sizeSlider.bar.knobIcon = nullptr;
}

// Drops what belonged to the previous vehicle: a held size drag, a flight and the confirm step.
// Nothing is laid out here, because the next draw does it with the new vehicle's template setting.
void G3DModelImageWidget::setProject(G3DModelProject* model) {
    project = model;
    sizeSlider.drag.held = false;
    opening = false;
    paperConfirm.end();
}

std::filesystem::path G3DModelImageWidget::bugTemplatesPath() {
    return dataFolder() / "Resources" / kBugTemplatesDocument;
}

void G3DModelImageWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    innerRect = pageInnerRect(l, t, r, b);
    const ViewportRect& in = innerRect;
    panelRect = {in.right - kColumnWidth, in.top, in.right, in.bottom};
    // Decides whether the left panel exists. Without it the drawing starts at the inner left edge;
    // with it the drawing gives up 250 units.
    const bool withTemplates = project != nullptr && project->fromTemplate;
    templatePanelRect = withTemplates
                            ? ViewportRect{in.left, in.top, in.left + kColumnWidth, in.bottom}
                            : ViewportRect{};
    pictureRect = {withTemplates ? templatePanelRect.right : in.left, in.top, panelRect.left,
                   in.bottom};

    const GIcon* load = loadButton.icons[0];
    const int loadLeft = panelRect.left + kLoadButtonInset;
    // Measured from the page's own bottom, not from the inner rectangle's. The toggles and the
    // track above are placed from this button upwards, so their order here matters.
    const int loadBottom = b - kLoadButtonRise;
    loadButton.layout(loadLeft, loadBottom - iconHeight(load), loadLeft + iconWidth(load),
                      loadBottom);
    const int toggleLeft = panelRect.left + kToggleInset;
    // The arrow's box borrows the tick box's height, so both toggle rows are equally high whatever
    // the arrow icon's own height is.
    placeToggle(toggleLeft, loadButton.top - kDirectionGap, iconWidth(leftArrow),
                iconHeight(unticked), directionText, directionBoxRect, directionHitRect);
    placeToggle(toggleLeft, directionBoxRect.top - kVehicleGap, iconWidth(unticked),
                iconHeight(unticked), vehicleText, vehicleBoxRect, vehicleHitRect);
    const int trackWidth = iconWidth(sliderTop);
    const int trackLeft = (panelRect.left + panelRect.right) / 2 - trackWidth / 2;
    const int trackBottom = vehicleBoxRect.top - kTrackGap;
    sizeTrackRect = {trackLeft, trackBottom - kTrackHeight, trackLeft + trackWidth, trackBottom};
    sizeSlider.layout(trackLeft - sizeSlider.bar.marginX, sizeTrackRect.top, sizeTrackRect.bottom);

    const int panelLeft = templatePanelRect.left + kPanelInset;
    // 250 - 2 * 16 leaves 218, and 218 / 4 makes square cells of 54. Four cells cover 216, so a
    // strip 2 wide at the grid's right belongs to no cell.
    const int gridWidth = kColumnWidth - 2 * kPanelInset;
    templateCellWidth = gridWidth / kTemplateColumns;
    templateCellHeight = gridWidth / kTemplateColumns;
    // Rounds up, so a partly filled row still gets its full height: two templates give (2 + 3) / 4
    // = 1 row, and five would give 2.
    const int rows = (G3DModelProject::kTemplateCount + kTemplateColumns - 1) / kTemplateColumns;
    const int gridTop =
        templatePanelRect.top + kPanelInset + iconHeight(selectABugTemplate) + kGridGap;
    templateGridRect = withTemplates ? ViewportRect{panelLeft, gridTop, panelLeft + gridWidth,
                                                    gridTop + rows * templateCellHeight}
                                     : ViewportRect{};
    const int printTop = templateGridRect.bottom + kGridGap;
    printButtonRect = withTemplates
                          ? ViewportRect{panelLeft, printTop, panelLeft + iconWidth(printTemplate),
                                         printTop + iconHeight(printTemplate)}
                          : ViewportRect{};
    paperConfirm.layout(pictureRect.left, pictureRect.top, pictureRect.right, pictureRect.bottom);
}

// The inverse of the cell positions in drawTemplatePanel. The cell sizes are tested before the
// divisions, as they are zero until the first layout.
int G3DModelImageWidget::templateAt(int x, int y) const {
    if (!rectContains(templateGridRect, static_cast<float>(x), static_cast<float>(y)) ||
        templateCellWidth <= 0 || templateCellHeight <= 0) {
        return -1;
    }
    const int column = (x - templateGridRect.left) / templateCellWidth;
    const int row = (y - templateGridRect.top) / templateCellHeight;
    const int index = row * kTemplateColumns + column;
    // The column test rejects the leftover strip: 216 in from the left gives 216 / 54 = 4, which
    // would otherwise count as the first cell of the next row. The index test rejects the empty
    // cells after the last template.
    return column < kTemplateColumns && index < G3DModelProject::kTemplateCount ? index : -1;
}

void G3DModelImageWidget::draw(float elapsed) {
    if (project == nullptr) {
        return;
    }
    G3DModelProject& model = *project;
    // A competition picture or a template may bring the template panel with it.
    layout(left, top, right, bottom);
    // Comes before the rendering and the thumb, so that both show the size this frame's drag has
    // reached.
    sizeSlider.follow(model.modelSize);

    const ViewportRect& p = pictureRect;
    // During a flight the drawing is not rendered, and pictureScreenWidth keeps its last measured
    // value, so the person does not change height.
    if (opening) {
        drawRectangle(p.left, p.top, p.right, p.bottom, kOpaqueWhite);
    } else {
        ModelView& view = model.view;
        // Set every frame because the camera mode lives in the shared project and the outline
        // editor sets its own there. It must precede setCamera, and the matrices are read after
        // the rendering.
        model.cameraMode = ModelCameraMode::fixed;
        view.setCamera();
        view.renderInto(p.left, p.top, p.right, p.bottom, 0.0f, 0.0f, false, true, false);
        ViewProjection shown;
        shown.set(view.modelView, view.projection, p);
        const std::array<Vec3, 4> corners = view.pictureCorners();
        // Takes the distance across the screen between two corners of the drawing; the absolute
        // value makes it hold whichever of them lies further left.
        pictureScreenWidth = std::fabs(shown.toScreen(corners[1]).x - shown.toScreen(corners[0]).x);
    }

    // The column is painted after the drawing, and its contents after the column, so nothing here
    // is covered by its own background.
    drawRectangle(panelRect.left, panelRect.top, panelRect.right, panelRect.bottom, kPanelColour);
    if (model.fromTemplate) {
        drawTemplatePanel();
    } else if (look.showsSteps) {
        drawSteps();
    }
    loadButton.draw(elapsed);
    drawToggles();
    paperConfirm.draw(elapsed);
    // Drawn last because it also draws the sunken frame around the whole inner page, which has to
    // lie over the panels and the drawing.
    drawSizeSlider();
}

void G3DModelImageWidget::drawTemplatePanel() {
    const ViewportRect& panel = templatePanelRect;
    drawRectangle(panel.left, panel.top, panel.right, panel.bottom, kPanelColour);
    drawIcon(selectABugTemplate, panel.left + kPanelInset, panel.top + kPanelInset, kOpaqueWhite);
    for (int i = 0; i < G3DModelProject::kTemplateCount; ++i) {
        // Template 1 lands in column 1, row 0, so its cell starts 54 right of the grid's left.
        // Cells are drawn one unit smaller than their spacing, which leaves a thin line of panel
        // between them.
        const int x = templateGridRect.left + (i % kTemplateColumns) * templateCellWidth;
        const int y = templateGridRect.top + (i / kTemplateColumns) * templateCellHeight;
        drawRectangle(x, y, x + templateCellWidth - 1, y + templateCellHeight - 1, kCellColour);
        // The thumbnail array holds two entries, so the template count must not grow without it. A
        // thumbnail that was not found leaves its cell blank but still open to presses.
        if (templateThumbnails[i] != nullptr) {
            templateThumbnails[i]->drawCentred(x, y, x + templateCellWidth - 1,
                                               y + templateCellHeight - 1, kOpaqueWhite,
                                               kOpaqueWhite, 0);
        }
    }
    const ViewportRect& print = printButtonRect;
    drawRectangle(print.left, print.top, print.right, print.bottom, kPrintButtonColour);
    drawIcon(printTemplate, print.left, print.top, kOpaqueWhite);
    const int colourTop = print.bottom + kStepGap;
    drawIcon(colourInYourBug, print.left, colourTop, kOpaqueWhite);
    drawIcon(scanOrTakePhoto, print.left, colourTop + iconHeight(colourInYourBug) + kStepGap,
             kOpaqueWhite);
}

// Stacks the steps by their icons' real heights. A missing icon adds no height but still takes its
// gap of 25.
void G3DModelImageWidget::drawSteps() {
    int y = panelRect.top + kStepsInset;
    for (const GIcon* step : steps) {
        drawIcon(step, panelRect.left + kStepsInset, y, kOpaqueWhite);
        y += iconHeight(step) + kStepGap;
    }
}

void G3DModelImageWidget::drawToggles() {
    const G3DModelProject& model = *project;
    drawLabelled(model.isVehicle ? ticked : unticked, vehicleBoxRect, vehicleText, kOpaqueWhite);
    // The other colour is just a hint: a press on the faded arrow still works and turns the model
    // into a vehicle.
    const Colour direction = model.isVehicle ? kOpaqueWhite : Colour{255, 255, 255, kFadedToggle};
    drawLabelled(model.reverseDirection ? rightArrow : leftArrow, directionBoxRect, directionText,
                 direction);
}

void G3DModelImageWidget::drawSizeSlider() {
    const float size = project->modelSize;
    sizeSlider.show(size);
    sizeSlider.draw(0.0f);
    // Drawn between the slider and the person, so the thumb stays on top of the frame.
    drawPanel(uiSkin().sunk, innerRect.left, innerRect.top, innerRect.right, innerRect.bottom);
    if (person == nullptr || person->height() <= 0) {
        return;
    }
    // The person stands as tall beside the drawing as a person would beside the vehicle.
    const int height = std::max(1, static_cast<int>(size * pictureScreenWidth));
    // modelSize is the person's height divided by the drawing's width. At size 0.1 with a drawing
    // 600 wide the person is 60 high, and an icon of 40 by 100 becomes 40 * 60 / 100 = 24 wide.
    // Multiplying first keeps the integer division from losing the proportion, and the minimum of
    // 1 covers a drawing not yet measured.
    const int width = std::max(1, person->width() * height / person->height());
    const int x = sizeSlider.bar.knobPosition() - width / 2;
    const int y = (sizeTrackRect.top + sizeTrackRect.bottom) / 2 - height / 2;
    drawIconStretched(person, x, y, x + width, y + height, look.thumbColour);
}

// The confirm step is asked first because it lies over the drawing, and a press it takes goes no
// further. Presses that hit nothing are reported as handled too, so they do not pass through the
// page.
bool G3DModelImageWidget::pointerDown(int pointer, int x, int y) {
    if (project == nullptr || opening || paperConfirm.pointerDown(pointer, x, y)) {
        return true;
    }
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    if (loadButton.containsPoint(x, y)) {
        loadDrawing();
    } else if (rectContains(vehicleHitRect, fx, fy)) {
        toggleVehicle();
    } else if (rectContains(directionHitRect, fx, fy)) {
        toggleDirection();
    } else if (sizeSlider.pointerDown(pointer, x, y, project->modelSize)) {
        // The size follows the pointer until the release saves it.
    } else if (const int index = templateAt(x, y); index >= 0) {
        chooseTemplate(index);
    } else if (project->fromTemplate && rectContains(printButtonRect, fx, fy)) {
        host->openDocument(bugTemplatesPath().string());
    }
    return true;
}

bool G3DModelImageWidget::pointerUp(int pointer, int x, int y) {
    paperConfirm.pointerUp(pointer, x, y);
    // The size is saved once, when the drag ends, and not for every frame in which it changed.
    if (project != nullptr && sizeSlider.drag.release(pointer)) {
        saveAfterGesture(*project);
    }
    return true;
}

void G3DModelImageWidget::loadDrawing() {
    importPicture(chooseOpenPicture());
}

// A cancelled dialog stops here. Otherwise the confirm step does the loading through reloadPhoto,
// which leads to the other importPicture with the paper settings filled in.
bool G3DModelImageWidget::importPicture(const std::optional<std::string>& path) {
    return path.has_value() && paperConfirm.loadNewPhoto(*path);
}

// The result points into the project, which keeps ownership; null tells the confirm step that
// nothing was loaded. A successful import implies a project, so the pointer is good to follow.
PaperCaptureResult* G3DModelImageWidget::reloadPhoto(const std::string& path,
                                                     const PaperRequest& paper) {
    return importPicture(path, paper) ? &project->paperCapture : nullptr;
}

bool G3DModelImageWidget::importPicture(const std::optional<std::string>& path,
                                        const PaperRequest& paper) {
    if (project == nullptr || !path.has_value()) {
        return false;
    }
    // Decoding a large photo takes a moment.
    currentCursor = &uiSkin().cursorHourGlass;
    // Applied at once because loading blocks this thread, and no frame would come by to change the
    // cursor before it is done.
    applyCursor();
    const bool loaded = project->loadFromFile(*path, G3DModelProject::FileMode::pictureFile, paper);
    if (loaded) {
        // The thumbnail is refreshed before the save, so that the saved pictures include the new
        // one. The listener is told last, when project and files already agree.
        project->copyPictureToThumbnail();
        saveAfterGesture(*project, GestureChange::everything);
        if (pictureChanged) {
            pictureChanged();
        }
    }
    currentCursor = &uiSkin().cursorArrow;
    return loaded;
}

// Ends like a picture import, but leaves the thumbnail to loadTemplate and does not pass through
// the confirm step. On failure it returns before saving or telling the listener.
bool G3DModelImageWidget::chooseTemplate(int index) {
    if (project == nullptr || !project->loadTemplate(index)) {
        return false;
    }
    saveAfterGesture(*project, GestureChange::everything);
    if (pictureChanged) {
        pictureChanged();
    }
    return true;
}

void G3DModelImageWidget::toggleVehicle() {
    project->isVehicle = !project->isVehicle;
    saveAfterGesture(*project);
}

// Both change in one press: an unticked model showing the left arrow becomes a vehicle with the
// right arrow. The project must be set, which pointerDown has checked.
void G3DModelImageWidget::toggleDirection() {
    project->isVehicle = true;
    project->reverseDirection = !project->reverseDirection;
    saveAfterGesture(*project);
}
