#pragma once
// What the race page and the vehicle page share: one or two views of the track through the
// players' race cameras, in which the players drive with one keyboard, and the camera flight
// with which the track editor enters and leaves such a page.
//
// Rules:
//   - One player drives A with the arrow keys; two share the keyboard, A (the left view) with
//     Z, X, F and C, and B (the right view) with the arrows.
//   - While the tab flight runs only the flight is drawn, inside the page's sunk frame; pointer
//     events still come to the page.
//   - A flight into the page makes the buildings' models ready when it lands; a flight out of
//     it hands over to the editor's next tab when it lands.
//
// Built once with the editor; the track changes through lookUpVehicles.

#include "race/SplitState.h"
#include "track/TrackCamera.h"
#include "ui/GWidget.h"
#include "ui/QuadBatch.h"

class GIcon;
class GMapEditorWidget;
class GMapProject;
class ScreenHost;

class GRaceViewWidget : public GWidget {
public:
    static constexpr float kTabTransitionSeconds = 0.6f;

    // What happens when the tab flight lands.
    enum class TabTransitionAction {
        enterRace = 2, // the page was entered: the buildings' models are made ready
        leaveRace = 3, // the page was left: the editor shows nextTab
    };

    GRaceViewWidget(ScreenHost& host, GMapEditorWidget& editor);

    // Takes the track: the players' vehicles are found in the project list, and the views are
    // one or two as the track's onePlayer says.
    void lookUpVehicles(GMapProject* raceTrack);
    // The page is entered from one that showed the track in `from` with the camera `fromMode`:
    // the camera flies into player A's view.
    virtual void enter(const ViewportRect& from, TrackViewMode fromMode);
    // Another tab was chosen: the camera flies from A's view back to the editor's camera in `to`,
    // and then the editor shows `tab`.
    void leave(int tab, const ViewportRect& to);
    // Ends a tab flight at once, as if it had run its course (the editor takes another track).
    // A page being left hands over to its next tab.
    void settleTabTransition();
    // Both players drive: A in the left view and B in the right one.
    bool twoPlayers() const {
        return splitState == SplitState::split || splitState == SplitState::splitting;
    }

    ScreenHost* host;
    GMapEditorWidget* editor;
    GMapProject* track = nullptr;
    const GIcon* keysLeftRightIcon = nullptr; // "player1KeysLeftRight": Z and X
    const GIcon* keysUpDownIcon = nullptr;    // "player1KeysUpDown": F and C
    const GIcon* arrowKeysIcon = nullptr;     // "player2Keys": the arrow keys
    SplitState splitState = SplitState::single;
    ViewportRect innerRect; // the page inset by 6, 6, 6 and 4
    ViewportRect viewA;     // player A's view
    ViewportRect viewB;     // player B's view, while two views show
    bool tabTransitionActive = false;
    TabTransitionAction tabTransitionAction = TabTransitionAction::enterRace;
    int nextTab = 0; // the editor's tab to show when leaving ends

protected:
    // The tab flight's frame; true when it has landed in this page, which is then drawn too.
    bool drawTabTransition(float elapsed);
    // One frame of driving; before the keys are enabled the vehicles only roll on.
    void driveVehicles(float elapsed, bool keysEnabled);
    // The dark ground over innerRect, then A's view and, while not single, B's. With
    // `countLaps` the checkpoints and laps are counted once per view drawn.
    void drawViews(bool countLaps);
    // Which keys drive which view: with `split` the letters in A's top corners and the arrows
    // in B's top-right corner, the left-right letters `lettersDrop` below A's top; otherwise
    // the arrows in A's top-right corner.
    void drawKeyHints(bool split, int lettersDrop) const;

private:
    // The flight is over: a page being left hands over to its next tab.
    void endTabTransition();
};
