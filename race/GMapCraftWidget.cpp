/*
 * Lets up to two players try out and set up their vehicles: a race view for one or two players
 * fills the top, and a panel below holds the vehicle strip, player buttons, sliders, height bar
 * and two camera dials. A press captures a control and applies its value at once, each draw
 * follows the captured pointers, and the release saves the track. The settings live in the track's
 * two vehicle states, and selectedPlayer decides which of them the controls show and change. The
 * split state drives the view rectangles, so layoutViews must run after each change to it. Drawing
 * and presses do nothing without a track.
 */
#include "race/GMapCraftWidget.h"

#include "projects/GestureSave.h"
#include "projects/ScreenHost.h"
#include "race/BuildVehicleHint.h"
#include "race/RaceRules.h"
#include "track/GMapProject.h"
#include "ui/BitmapFont.h"
#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/PanelPieces.h"
#include "ui/PointerModel.h"
#include "ui/Rectangles.h"
#include "ui/UiSkin.h"
#include "ui/ViewportClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr const char* kAtlas = "Marrowby_RGBA";

// The page's insets: the inner rectangle's 6 at the sides and top, and 4 at the bottom.
constexpr int kSideInset = 6;
constexpr int kBottomInset = 4;
// Two views: their insets from the view area's edges, the gap between them from the middle
// (2 to the left, 3 to the right) and their distance above the panel.
constexpr int kSplitInset = 6;
// Together with the 3 on the right this leaves 5 units between the two settled views.
constexpr int kSplitGapLeft = 2;
constexpr int kSplitGapRight = 3;
constexpr int kSplitAbovePanel = 5;

// The strip of vehicles: drawn from the panel's top to 16 below its middle, its entries in
// that area inset by 8 (the bottom at the middle + 8). Each preview is inset by 2 at the left
// and top and by 3 at the right and bottom.
constexpr int kStripBelowMiddle = 16;
constexpr int kStripInset = 8;
constexpr int kPreviewInsetLeftTop = 2;
constexpr int kPreviewInsetRightBottom = 3;
// The player buttons, each 58 wide from the panel's left, and the size slider from here.
constexpr int kPlayerButtonWidth = 58;
constexpr int kSlidersLeft = 112;

// The dials: the first-person dial lies this far right of the third-person dial's centre, and
// the line between their press areas halfway between.
constexpr int kDialGap = 50;
constexpr int kDialDivider = 25;
// A dial's radii: the height bar's width + 10, and the dial picture's width - 10.
constexpr int kDialRadiusInset = 10;
// The view wedge: its length and half its opening.
constexpr float kWedgeRadius = 100.0f;
// 30 degrees to each side, so the wedge opens 60 degrees and each of its 12 triangles covers 5.
constexpr float kWedgeHalfAngle = std::numbers::pi_v<float> / 6.0f;
constexpr int kWedgeSegments = 12;

constexpr Colour kPanelDark{20, 20, 20, 0};
// The sliders' tracks, light enough to show on the dark panel.
constexpr Colour kSliderTrack{255, 255, 255, 190};
constexpr Colour kControlsBackground{255, 255, 255, 0};
constexpr Colour kWedgeResting{255, 255, 255, 40};
constexpr Colour kWedgeChosen{255, 100, 0, 128};
constexpr Colour kCentreChosen{255, 100, 0, 0};
constexpr Colour kCentreResting{255, 255, 255, 200};
constexpr Colour kSelectionFrame{255, 100, 0, 100};
constexpr Colour kHintText{255, 255, 255, 60};
constexpr Colour kButtonResting{255, 255, 255, 150};
// The selected player's view is framed this far outside it.
constexpr int kSelectionFrameGap = 3;
// Two players' key hints: Z and X this far below the left view's top.
constexpr int kLettersDrop = 3;

// A null icon counts as zero wide, so the layout and the dial radii can still be worked out
// without it.
int widthOf(const GIcon* icon) {
    return icon != nullptr ? icon->width() : 0;
}
int heightOf(const GIcon* icon) {
    return icon != nullptr ? icon->height() : 0;
}

// An icon centred on a point.
void drawIconCentred(const GIcon* icon, float x, float y, Colour colour) {
    // The point is rounded first and the halved size cut to whole units: an icon 15 wide centred
    // on 100.4 starts at 100 - 7 = 93.
    if (icon != nullptr) {
        drawIcon(icon, static_cast<int>(std::lround(x)) - icon->width() / 2,
                 static_cast<int>(std::lround(y)) - icon->height() / 2, colour);
    }
}

} // namespace

GMapCraftWidget::GMapCraftWidget(ScreenHost& host_, GMapEditorWidget& editor_)
    : GRaceViewWidget(host_, editor_) {
    thirdPersonIcon = findIcon(kAtlas, "thirdPersonViewAngleSelector");
    firstPersonIcon = findIcon(kAtlas, "firstPersonViewAngleSelector");
    altitudeIcon = findIcon(kAtlas, "altitudeSelector");
    eyeIcon = findIcon(kAtlas, "eyeIcon");
    craftIcon = findIcon(kAtlas, "craftGraphic");
    pointCentreIcon = findIcon(kAtlas, "pointCentre");
    onePlayerIcon = findIcon(kAtlas, "player1Icon");
    twoPlayerIcon = findIcon(kAtlas, "player2Icon");
    speedSlider.bar.knobIcon = findIcon(kAtlas, "speedButton");
    speedSlider.setRange(kMinTopSpeed, kMaxTopSpeed);
    sizeSlider.bar.knobIcon = craftIcon;
    sizeSlider.setRange(kMinVehicleScale, kMaxVehicleScale);
    speedSlider.bar.trackColour = kSliderTrack;
    sizeSlider.bar.trackColour = kSliderTrack;
    const float minRadius = static_cast<float>(widthOf(altitudeIcon) + kDialRadiusInset);
    // Both dials share the smallest radius, but each takes its largest from its own picture.
    for (ViewDial* dial : {&thirdPersonDial, &firstPersonDial}) {
        dial->minRadius = minRadius;
    }
    thirdPersonDial.maxRadius = static_cast<float>(widthOf(thirdPersonIcon) - kDialRadiusInset);
    firstPersonDial.maxRadius = static_cast<float>(widthOf(firstPersonIcon) - kDialRadiusInset);
}

// The track must be set. A selectedPlayer other than 1 gives the first vehicle, so the index stays
// within the two states. The reference leads into the track itself, so writing through it changes
// what gets saved.
VehicleState& GMapCraftWidget::selectedVehicle() const {
    return track->vehicleStates[track->selectedPlayer == 1 ? 1u : 0u];
}

void GMapCraftWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    innerRect = pageInnerRect(l, t, r, b);
    const int pt = b - kBottomInset - kPanelHeight;
    const int pb = b - kBottomInset;
    const int pm = (pt + pb) / 2;
    const int f = r - kSideInset - kControlsWidth;
    panelRect = {l + kSideInset, pt, r - kSideInset, pb};
    // layoutViews takes the views' bottom from panelRect.top, so the panel has to be placed before
    // this call.
    layoutViews();

    // The controls: the height bar, then the two dials, all centred in the panel's height.
    const int d = (kPanelHeight - heightOf(thirdPersonIcon)) / 2;
    controlsArea = {f, pt, r - kSideInset, pb};
    // d is the margin above and below the dial picture and also the gap between the pieces: a
    // panel 100 high with a picture 80 high gives d = 10.
    heightBarRect = {f + d, pt + d, f + d + widthOf(altitudeIcon), pb - d};
    heightBar.top = static_cast<float>(heightBarRect.top);
    heightBar.bottom = static_cast<float>(heightBarRect.bottom);
    const int hr = heightBarRect.right;
    // A dial's centre is the lower right corner of its picture, so the picture's width is added to
    // its left edge. drawDial subtracts the width again to find where the picture starts.
    const int c3x = hr + d + widthOf(thirdPersonIcon);
    const int c1x = c3x + kDialGap + widthOf(firstPersonIcon);
    thirdPersonDial.centreX = static_cast<float>(c3x);
    thirdPersonDial.centreY = static_cast<float>(pt + d + heightOf(thirdPersonIcon));
    firstPersonDial.centreX = static_cast<float>(c1x);
    firstPersonDial.centreY = static_cast<float>(pt + d + heightOf(firstPersonIcon));
    const int barEnd = (2 * hr + d) / 2;
    // The height bar's presses end in the middle of the gap before the third-person dial: with hr
    // = 100 and d = 10 the border lies at 105. The three press areas meet without gaps and fill
    // the whole controls area.
    heightPressArea = {f, pt, barEnd, pb};
    thirdPersonPressArea = {barEnd, pt, c3x + kDialDivider, pb};
    firstPersonPressArea = {c3x + kDialDivider, pt, r - kSideInset, pb};

    // The left part: the strip above, the player buttons and the sliders below.
    const int left = l + kSideInset;
    stripArea = {left, pt, f, pm + kStripBelowMiddle};
    strip.layout(
        {l + kSideInset + kStripInset, pt + kStripInset, f - kStripInset, pm + kStripInset});
    lowerArea = {left, pm + kStripBelowMiddle, f, pb};
    onePlayerArea = {left, lowerArea.top, left + kPlayerButtonWidth, pb};
    twoPlayerArea = {onePlayerArea.right, lowerArea.top, onePlayerArea.right + kPlayerButtonWidth,
                     pb};
    sizeSlider.layout(left + kSlidersLeft, lowerArea.top, pb);
    // The speed slider starts where the size slider ends, so the size slider must be laid out
    // first.
    speedSlider.layout(sizeSlider.bar.right, lowerArea.top, pb);
}

// Sets both view rectangles from the split state. It reads the widget's own edges and panelRect,
// so it can run on its own during the split animation without a full layout.
void GMapCraftWidget::layoutViews() {
    const int l = left + kSideInset;
    const int r = right - kSideInset;
    const int t = top + kSideInset;
    const int pt = panelRect.top;
    const int m = (l + r) / 2;
    if (splitState == SplitState::single) {
        viewA = {l, t, r, pt};
        // With one player both rectangles are the same full area.
        viewB = viewA;
        return;
    }
    if (splitState == SplitState::split) {
        // On a page from 0 to 1000, l is 6, r is 994 and m is 500, so view A runs from 12 to 498
        // and view B from 503 to 988.
        viewA = {l + kSplitInset, t + kSplitInset, m - kSplitGapLeft, pt - kSplitAbovePanel};
        viewB = {m + kSplitGapRight, t + kSplitInset, r - kSplitInset, pt - kSplitAbovePanel};
        return;
    }
    // View B grows out of the right edge while view A shrinks, and back.
    const float x = splitState == SplitState::splitting ? splitProgress : 1.0f - splitProgress;
    const auto scaled = [x](int span) { return static_cast<int>(std::floor(span * x)); };
    const int inset = scaled(kSplitInset);
    const int bottomEdge = pt - scaled(kSplitAbovePanel);
    // The ends match the settled layouts. On a page from 0 to 1000, x = 0 puts view A's right edge
    // at 994 and leaves view B with no width; x = 0.5 gives 746 and 748; x = 1 gives 498 and 503,
    // as in the split state. Joining runs x from 1 down to 0.
    viewA = {l + inset, t + inset, r + scaled(m - kSplitGapLeft - r), bottomEdge};
    viewB = {r + scaled(m + kSplitGapRight - r), t + inset, r - inset, bottomEdge};
}

// The vehicles are reset before the base class starts the entry; without a track only the reset is
// left out.
void GMapCraftWidget::enter(const ViewportRect& from, TrackViewMode fromMode) {
    if (track != nullptr) {
        resetVehicles(*track);
    }
    GRaceViewWidget::enter(from, fromMode);
}

// Moves the split or join on by the frame's time and does nothing in the two settled states. With
// a duration of 0.5, a frame of 0.1 adds 0.2 to the progress.
void GMapCraftWidget::advanceSplit(float elapsed) {
    if (splitState != SplitState::splitting && splitState != SplitState::joining) {
        return;
    }
    splitElapsed += elapsed;
    // A duration of zero counts as finished, which also avoids the division by zero.
    splitProgress = splitDuration > 0.0f ? splitElapsed / splitDuration : 1.0f;
    if (splitProgress >= 1.0f) {
        splitProgress = 1.0f;
        splitState = splitState == SplitState::splitting ? SplitState::split : SplitState::single;
    }
    // Runs on the last step too: the state is settled by then, so the views get their exact final
    // rectangles instead of scaled ones.
    layoutViews();
}

// Draws one frame in a fixed order: animation, driving, drags, then views and panel. Values
// changed by a drag therefore show in the same frame.
void GMapCraftWidget::draw(float elapsed) {
    if (track == nullptr) {
        return;
    }
    advanceSplit(elapsed);
    bool landed = false;
    if (tabTransitionActive) {
        // While this returns false the frame belongs to the tab transition: nothing is driven, no
        // drag is followed and the page is not drawn. Once it returns true the page is drawn in
        // the same frame, but without the selection frame and key hints.
        if (!drawTabTransition(elapsed)) {
            return;
        }
        landed = true;
    }
    // Driving here is practice: no lap is counted and the lap times stand still.
    driveVehicles(elapsed, true);
    // The strip is rebuilt before the drags are followed, because chooseVehicleAt looks up the
    // pressed entry in it. The selected entry is then found again from the vehicle's index, since
    // its place in the strip may have changed.
    strip.rebuild(host->lists());
    followDrags();
    stripSelection = strip.entryOf(selectedVehicle().vehicleIndex);

    drawViews(false);
    drawRectangle(stripArea.left, stripArea.top, stripArea.right, stripArea.bottom, kPanelDark);
    drawRectangle(lowerArea.left, lowerArea.top, lowerArea.right, lowerArea.bottom, kPanelDark);
    drawRectangle(controlsArea.left, controlsArea.top, controlsArea.right, controlsArea.bottom,
                  kControlsBackground);
    drawStrip(elapsed);
    drawPlayerButtons();
    drawHeightBar();
    drawDials();
    // The sliders are given the current values after the drags and before they are drawn. The
    // first vehicle's speed stands for both, as both are written together.
    speedSlider.show(track->vehicleStates[0].topSpeed);
    sizeSlider.show(selectedVehicle().vehicleScale);
    sizeSlider.draw(elapsed);
    speedSlider.draw(elapsed);

    // Drawn after the views and the panel, so that the page's border lies over their edges.
    drawPanel(uiSkin().sunk, innerRect.left, innerRect.top, innerRect.right, innerRect.bottom);
    if (landed) {
        return;
    }
    // Only the settled split counts; while the views are moving there is no selection frame.
    const bool split = splitState == SplitState::split;
    if (split) {
        // The frame keeps to the margins: with view A ending at 498 and view B starting at 503, a
        // frame around A reaches 501.
        const ViewportRect chosen =
            grownRect(track->selectedPlayer == 1 ? viewB : viewA, kSelectionFrameGap);
        drawPanelTinted(uiSkin().radius3, chosen.left, chosen.top, chosen.right, chosen.bottom,
                        kSelectionFrame);
    }
    drawKeyHints(split, kLettersDrop);
}

// Applies each held drag at its pointer's present position. The drags start in pointerDown behind
// the mayChange test, so it is not asked again here. The tests are independent, so drags by
// several pointers are followed in one frame.
void GMapCraftWidget::followDrags() {
    const PointerModel& p = pointers();
    VehicleState* vehicles = track->vehicleStates.data();
    // Both vehicles share one top speed, so it goes through a local copy and is written to both.
    // Writing only one would let the players' speeds drift apart.
    if (speedSlider.dragging()) {
        float speed = vehicles[0].topSpeed;
        speedSlider.follow(speed);
        vehicles[0].topSpeed = speed;
        vehicles[1].topSpeed = speed;
    }
    // The size, unlike the speed, belongs to the selected vehicle alone and is changed in place.
    sizeSlider.follow(selectedVehicle().vehicleScale);
    // heldPointer is used as an index here, so this is called only for a drag that is held.
    const auto at = [&p](const PointerCapture& drag) {
        return std::pair{static_cast<int>(p.pointerX[drag.heldPointer]),
                         static_cast<int>(p.pointerY[drag.heldPointer])};
    };
    if (stripDrag.held) {
        chooseVehicleAt(at(stripDrag).first);
    }
    if (heightDrag.held) {
        setHeightAt(at(heightDrag).second);
    }
    if (thirdPersonDrag.held) {
        const auto [x, y] = at(thirdPersonDrag);
        setThirdPersonAt(x, y);
    }
    // Comes after the third-person drag: if both dials are held at once, this one is applied last
    // and the vehicle ends in first person.
    if (firstPersonDrag.held) {
        const auto [x, y] = at(firstPersonDrag);
        setFirstPersonAt(x, y);
    }
}

// Gives the selected player the vehicle under x. Outside the entries nothing changes, so a drag
// that leaves them keeps the last vehicle chosen.
void GMapCraftWidget::chooseVehicleAt(int x) {
    const int entry = strip.entryAt(x);
    if (entry < 0) {
        return;
    }
    VehicleState& vehicle = selectedVehicle();
    vehicle.firstPerson = false;
    stripSelection = entry;
    // The strip lists only some projects, so an entry has to be turned into an index in the host's
    // list: with stripVehicles 2, 5, 7, entry 1 gives vehicleIndex 5.
    vehicle.vehicleIndex = strip.stripVehicles[static_cast<std::size_t>(entry)];
    const GProject& project =
        *host->lists().projects[static_cast<std::size_t>(vehicle.vehicleIndex)];
    // The identity is stored along with the index, so that both name the same project.
    vehicle.vehicleId = project.identity();
    vehicle.vehicleChosen = true;
}

void GMapCraftWidget::setHeightAt(int y) {
    VehicleState& vehicle = selectedVehicle();
    // The height belongs to the third-person camera, so changing it also switches the vehicle to
    // that view and the change can be seen.
    vehicle.firstPerson = false;
    vehicle.thirdPersonHeight = heightBar.heightAt(static_cast<float>(y));
}

// Takes distance and elevation from one reading of the dial, and switches the vehicle to the
// third-person view that they describe.
void GMapCraftWidget::setThirdPersonAt(int x, int y) {
    VehicleState& vehicle = selectedVehicle();
    const DialReading reading =
        thirdPersonDial.readingAt(static_cast<float>(x), static_cast<float>(y));
    vehicle.firstPerson = false;
    vehicle.thirdPersonDistance = reading.distance;
    vehicle.thirdPersonElevation = reading.elevation;
}

void GMapCraftWidget::setFirstPersonAt(int x, int y) {
    VehicleState& vehicle = selectedVehicle();
    const DialReading reading =
        firstPersonDial.readingAt(static_cast<float>(x), static_cast<float>(y));
    vehicle.firstPerson = true;
    // The eye's height follows from the slanted distance to the centre and the angle: distance 2
    // at 30 degrees gives 2 * 0.5 = 1, unless the minimum is higher. Only the height is held at
    // the minimum; pitch and look distance keep the dial's reading.
    vehicle.firstPersonHeight =
        std::max(kMinFirstPersonHeight, reading.distance * std::sin(reading.elevation));
    vehicle.firstPersonPitch = reading.elevation;
    vehicle.firstPersonLookDistance = reading.distance;
}

// Takes every press, even one that hits nothing. Without a track or during the tab transition the
// press has no effect.
bool GMapCraftWidget::pointerDown(int pointer, int x, int y) {
    if (track == nullptr || tabTransitionActive) {
        return true;
    }
    const auto in = [x, y](const ViewportRect& r) {
        return rectContains(r, static_cast<float>(x), static_cast<float>(y));
    };
    const bool onSettings = in(panelRect);
    // A track made by a newer Quillory keeps its settings; the players may still drive.
    if (onSettings && mayChange(*track)) {
        VehicleState* vehicles = track->vehicleStates.data();
        float speed = vehicles[0].topSpeed;
        // The shared speed is copied to both vehicles only when the slider reports that it took
        // the press.
        if (speedSlider.pointerDown(pointer, x, y, speed)) {
            vehicles[0].topSpeed = speed;
            vehicles[1].topSpeed = speed;
        }
        sizeSlider.pointerDown(pointer, x, y, selectedVehicle().vehicleScale);
        // An empty strip is not captured, as it has no vehicle to choose. Here and below the value
        // is set right after the capture, so a short press works without any movement, and its
        // release saves.
        if (in(strip.rect) && strip.stripCount > 0) {
            stripDrag.capture(pointer);
            chooseVehicleAt(x);
        }
        if (in(heightPressArea)) {
            heightDrag.capture(pointer);
            setHeightAt(y);
        }
        if (in(thirdPersonPressArea)) {
            thirdPersonDrag.capture(pointer);
            setThirdPersonAt(x, y);
        }
        if (in(firstPersonPressArea)) {
            firstPersonDrag.capture(pointer);
            setFirstPersonAt(x, y);
        }
        pressPlayers(x, y);
    }
    // Stands outside the mayChange test, so a player's view can still be picked when the settings
    // may not change. A press outside both views keeps the selection.
    if (splitState == SplitState::split) {
        if (in(viewA)) {
            track->selectedPlayer = 0;
        } else if (in(viewB)) {
            track->selectedPlayer = 1;
        }
        // The other player may have another vehicle, so the strip's marked entry is looked up
        // again.
        stripSelection = strip.entryOf(selectedVehicle().vehicleIndex);
    }
    return true;
}

// Starts the change between one and two players. Each button works only from the opposite settled
// state, so presses on the lit button or during the animation are ignored.
void GMapCraftWidget::pressPlayers(int x, int y) {
    const auto in = [x, y](const ViewportRect& r) {
        return rectContains(r, static_cast<float>(x), static_cast<float>(y));
    };
    if (in(onePlayerArea) && splitState == SplitState::split) {
        track->onePlayer = true;
        splitState = SplitState::joining;
        // The second view is about to go, so the controls return to the first player.
        track->selectedPlayer = 0;
    } else if (in(twoPlayerArea) && splitState == SplitState::single) {
        track->onePlayer = false;
        splitState = SplitState::splitting;
    } else {
        return;
    }
    splitElapsed = 0.0f;
    splitDuration = kSplitSeconds;
    splitProgress = 0.0f;
    // At progress 0 this gives the rectangles the views already have on screen: the full area for
    // view A when splitting, the two halves when joining. The animation so starts without a jump.
    layoutViews();
    // A player button captures no drag, so pointerUp would not save this change; it is saved here
    // instead.
    saveAfterGesture(*track);
}

// Ends whatever this pointer was holding and saves the track once, however many drags ended. A
// release that ends no drag saves nothing.
bool GMapCraftWidget::pointerUp(int pointer, int, int) {
    bool ended = false;
    for (PointerCapture* drag : {&speedSlider.drag, &sizeSlider.drag, &stripDrag, &heightDrag,
                                 &thirdPersonDrag, &firstPersonDrag}) {
        // release stands on the left of the || so that it runs for each drag. The other way round,
        // the first one ended would keep the rest from being released.
        ended = drag->release(pointer) || ended;
    }
    if (ended && track != nullptr) {
        saveAfterGesture(*track);
    }
    return true;
}

// Draws the previews of the strip's vehicles, or a hint in the same area when there are none.
void GMapCraftWidget::drawStrip(float elapsed) {
    const ViewportRect& area = strip.rect;
    if (strip.stripCount == 0) {
        drawBuildVehicleHint(area, craftIcon, 1, uiSkin().arial9Bold, kHintText);
        return;
    }
    for (int entry = 0; entry < strip.stripCount; ++entry) {
        const ViewportRect r = strip.entryRect(entry);
        const ViewportRect preview{r.left + kPreviewInsetLeftTop, r.top + kPreviewInsetLeftTop,
                                   r.right - kPreviewInsetRightBottom,
                                   r.bottom - kPreviewInsetRightBottom};
        GProject& project = *host->lists().projects[static_cast<std::size_t>(
            strip.stripVehicles[static_cast<std::size_t>(entry)])];
        project.drawPreview(elapsed, preview);
    }
    // Negative when the selected vehicle is not in the strip; then no entry is framed. The frame
    // comes after the previews so that it lies on top.
    if (stripSelection >= 0) {
        const ViewportRect r = strip.entryRect(stripSelection);
        drawPanelTinted(uiSkin().radius3, r.left, r.top, r.right, r.bottom, kSelectionFrame);
    }
}

// Goes by the track's onePlayer and not by the split state, so the light changes as soon as a
// button is pressed, while the views are still moving.
void GMapCraftWidget::drawPlayerButtons() const {
    // The button of the players racing now is lit in the accent orange.
    const bool two = !track->onePlayer;
    const auto button = [](const GIcon* icon, const ViewportRect& area, bool lit) {
        drawIconCentred(icon, static_cast<float>(area.left + area.right) / 2.0f,
                        static_cast<float>(area.top + area.bottom) / 2.0f,
                        lit ? kAccentOrange : kButtonResting);
    };
    button(onePlayerIcon, onePlayerArea, !two);
    button(twoPlayerIcon, twoPlayerArea, two);
}

void GMapCraftWidget::drawHeightBar() const {
    drawIcon(altitudeIcon, heightBarRect.left, heightBarRect.top, kOpaqueWhite);
    const float middle = static_cast<float>(heightBarRect.left + heightBarRect.right) / 2.0f;
    // yOf turns the stored height back into a position on the bar, the counterpart of heightAt in
    // setHeightAt, so the marker sits where the height was set.
    drawIconCentred(craftIcon, middle, heightBar.yOf(selectedVehicle().thirdPersonHeight),
                    kOpaqueWhite);
}

// Draws a dial's picture and view wedge and returns where the eye lies. The callers put their icon
// there after the clip has ended, so the icon is not cut off at the press area.
Point2 GMapCraftWidget::drawDial(const ViewDial& dial, const GIcon* face, DialReading setting,
                                 const ViewportRect& pressArea, bool chosen) const {
    drawIcon(face, static_cast<int>(dial.centreX) - widthOf(face), heightBarRect.top, kOpaqueWhite);
    const float radius = dial.radiusOf(setting.distance);
    // Screen y grows downwards, so subtracting puts the eye to the left of the centre and above
    // it. A radius of 40 at 30 degrees gives a point 34.6 to the left and 20 up.
    const Point2 eye{dial.centreX - radius * std::cos(setting.elevation),
                     dial.centreY - radius * std::sin(setting.elevation)};
    // The view wedge, from the eye towards the centre.
    const ViewportClip clipped(pressArea);
    const Colour colour = chosen ? kWedgeChosen : kWedgeResting;
    const VertexColour c = vertexColour(colour, colour.alpha());
    // The angle from the eye back to the centre is the wedge's middle line. For an eye set at 30
    // degrees it is 30 again, so the wedge runs from 0 to 60.
    const float towards = std::atan2(dial.centreY - eye.y, dial.centreX - eye.x);
    const auto rim = [&](int i) {
        const float a = towards - kWedgeHalfAngle + 2.0f * kWedgeHalfAngle * i / kWedgeSegments;
        return Point2{eye.x + kWedgeRadius * std::cos(a), eye.y + kWedgeRadius * std::sin(a)};
    };
    // A fan of triangles that all start at the eye; neighbours share a rim point, so no gaps show
    // between them.
    for (int i = 0; i < kWedgeSegments; ++i) {
        addTriangle2D(eye, rim(i), rim(i + 1), c, c, c);
    }
    return eye;
}

// Shows both cameras of the selected vehicle, whichever is in use; firstPerson decides which wedge
// gets the chosen colour. Each setting is passed with the elevation first and the distance second.
void GMapCraftWidget::drawDials() const {
    const VehicleState& vehicle = selectedVehicle();

    // Third person: the camera's eye behind and above the vehicle.
    const ViewDial& third = thirdPersonDial;
    const Point2 thirdEye = drawDial(third, thirdPersonIcon,
                                     {vehicle.thirdPersonElevation, vehicle.thirdPersonDistance},
                                     thirdPersonPressArea, !vehicle.firstPerson);
    if (craftIcon != nullptr) {
        // The vehicle stands on the dial's centre: the icon is centred across it and its lower
        // edge lies on the centre's height.
        drawIcon(craftIcon, static_cast<int>(third.centreX) - craftIcon->width() / 2,
                 static_cast<int>(third.centreY) - craftIcon->height(), kOpaqueWhite);
    }
    drawIconCentred(eyeIcon, thirdEye.x, thirdEye.y, kOpaqueWhite);

    // First person: the driver's eye looking ahead and down at the centre.
    const ViewDial& first = firstPersonDial;
    const Point2 firstEye = drawDial(first, firstPersonIcon,
                                     {vehicle.firstPersonPitch, vehicle.firstPersonLookDistance},
                                     firstPersonPressArea, vehicle.firstPerson);
    // Here the vehicle's icon marks the eye itself, because in first person the camera rides with
    // the vehicle.
    drawIconCentred(craftIcon, firstEye.x, firstEye.y, kOpaqueWhite);
    if (pointCentreIcon != nullptr) {
        // The mark's lower right corner lies on the dial's centre, just as the dial picture's
        // does.
        drawIcon(pointCentreIcon, static_cast<int>(first.centreX) - pointCentreIcon->width(),
                 static_cast<int>(first.centreY) - pointCentreIcon->height(),
                 vehicle.firstPerson ? kCentreChosen : kCentreResting);
    }

    // The line between the two dials' press areas.
    const int divider = thirdPersonPressArea.right;
    // Drawn last, one unit wide, so that neither wedge covers it.
    drawRectangle(divider, panelRect.top, divider + 1, panelRect.bottom, kPanelDark);
}
