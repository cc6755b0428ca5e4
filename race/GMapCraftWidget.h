#pragma once
// The vehicle page of the track editor, where the players set up their vehicles before racing.
// Above, one or two live race views in which the players can already drive; below, a panel 168
// units high: the strip of vehicles, the one- and two-player buttons, the size and speed
// sliders, and at the right the flying-height bar and the two camera dials (third person: the
// camera's distance and angle behind the vehicle; first person: how far ahead and how steeply
// the driver looks).
//
// Rules:
//   - Every setting is written into the track's vehicle states at once and saved with the
//     track when its gesture ends: a drag when its pointer is released, a player button when it
//     is pressed. The race then starts with these settings.
//   - The strip, the size slider, the height bar and the dials change the selected player's
//     settings (the track's selectedPlayer; a press in a view of two selects its player); the
//     speed slider changes both players' top speed.
//   - Laps driven here are not counted, lap times do not run and no record is set.
//   - With no vehicle built yet the strip says so ("Build a vehicle first") and its presses
//     change nothing.
//   - Changing between one and two players animates the views for 0.4 seconds.
//
// Built once with the editor; the track changes through lookUpVehicles. The drags and the
// split animation belong to the track on show.

#include "race/CraftDials.h"
#include "race/GRaceViewWidget.h"
#include "race/VehicleStrip.h"
#include "ui/Drawing.h"
#include "ui/PointerCapture.h"
#include "ui/RangeSlider.h"

class GIcon;
struct VehicleState;

class GMapCraftWidget : public GRaceViewWidget {
public:
    static constexpr int kPanelHeight = 168;
    static constexpr int kControlsWidth = 405; // the height bar and the dials at the right
    static constexpr float kSplitSeconds = 0.4f;
    static constexpr float kMinTopSpeed = 0.1f;
    static constexpr float kMaxTopSpeed = 0.5f;
    static constexpr float kMinVehicleScale = 0.01f;
    static constexpr float kMaxVehicleScale = 0.2f;
    static constexpr float kMinFirstPersonHeight = 0.01f;

    GMapCraftWidget(ScreenHost& host, GMapEditorWidget& editor);

    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;
    bool pointerUp(int pointer, int x, int y) override;

    // The page is entered: the vehicles wait on the start, and the camera flies into A's view.
    void enter(const ViewportRect& from, TrackViewMode fromMode) override;

    // The vehicle state whose settings the strip, the size slider, the bar and the dials change.
    VehicleState& selectedVehicle() const;

    RangeSlider speedSlider; // both players' top speed
    RangeSlider sizeSlider;  // the selected player's vehicle size
    VehicleStrip strip;
    int stripSelection = -1; // the strip entry of the selected player's vehicle, or -1
    HeightBar heightBar;
    ViewDial thirdPersonDial;
    ViewDial firstPersonDial;
    float splitElapsed = 0.0f; // seconds into the split animation
    float splitDuration = kSplitSeconds;
    float splitProgress = 0.0f; // 0 ... 1
    // Where the panel's parts lie.
    ViewportRect panelRect;
    ViewportRect stripArea;     // drawn
    ViewportRect lowerArea;     // under the strip: the player buttons and the sliders
    ViewportRect onePlayerArea; // one player: press to join the views
    ViewportRect twoPlayerArea; // two players: press to split them
    ViewportRect controlsArea;  // the height bar and the dials
    ViewportRect heightBarRect; // the "altitudeSelector" picture
    ViewportRect heightPressArea;
    ViewportRect thirdPersonPressArea;
    ViewportRect firstPersonPressArea;
    // The drags under way, each with its pointer.
    PointerCapture stripDrag;
    PointerCapture heightDrag;
    PointerCapture thirdPersonDrag;
    PointerCapture firstPersonDrag;

private:
    // The two views for the split state and the animation's progress.
    void layoutViews();
    // One frame of the split animation.
    void advanceSplit(float elapsed);
    // The settings follow the dragging pointers.
    void followDrags();
    // The setting a control sets from a point; the control must be held or pressed.
    void chooseVehicleAt(int x);
    void setHeightAt(int y);
    void setThirdPersonAt(int x, int y);
    void setFirstPersonAt(int x, int y);
    // A press on the one-player button joins two views, one on the two-player button splits
    // one; the track is saved.
    void pressPlayers(int x, int y);
    void drawStrip(float elapsed);
    void drawPlayerButtons() const;
    void drawHeightBar() const;
    void drawDials() const;
    // A dial's face and the view wedge from the eye point its setting puts up and to the left
    // of the centre, clipped to the dial's press area and orange while that camera is the
    // selected player's; returns the eye point, where the caller draws what looks from there.
    Point2 drawDial(const ViewDial& dial, const GIcon* face, DialReading setting,
                    const ViewportRect& pressArea, bool chosen) const;

    const GIcon* thirdPersonIcon = nullptr; // "thirdPersonViewAngleSelector"
    const GIcon* firstPersonIcon = nullptr; // "firstPersonViewAngleSelector"
    const GIcon* altitudeIcon = nullptr;    // "altitudeSelector"
    const GIcon* eyeIcon = nullptr;
    const GIcon* craftIcon = nullptr; // "craftGraphic"
    const GIcon* pointCentreIcon = nullptr;
    const GIcon* onePlayerIcon = nullptr; // "player1Icon"
    const GIcon* twoPlayerIcon = nullptr; // "player2Icon"
};
