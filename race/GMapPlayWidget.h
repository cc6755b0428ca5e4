#pragma once
// The race, on the track editor's race tab: one or two players drive over the landscape they
// drew, with one keyboard, each in a view of their own (two views side by side in a
// two-player race). Below the views lie each player's lap labels and lap-time bars; inside
// them the key hints, "WINNER" and "LOSER", the positions, the lap counts and "Record Set".
//
// A race starts with a countdown ("3", "2", "1", "GO"): laps, lap times and the result are
// cleared when "GO" shows, and the vehicles answer their keys from then on.
//
// Entering and leaving the tab animate the track's camera between the editor's page and the
// race view; while that runs only the animation is drawn, and when it ends the race begins
// (entering) or the editor shows the chosen page (leaving).
//
// Built once with the editor. The track changes through lookUpVehicles; the countdown, the
// result and the tab transition belong to the race on show.

#include "race/GRaceViewWidget.h"
#include "race/RaceCountdown.h"
#include "race/RaceResult.h"
#include "ui/Colour.h"
#include "ui/GProgressBarWidget.h"

#include <array>

class BitmapFont;

// One line of writing inside a race view: its right end at x and its top at y.
struct RaceText {
    std::array<char, 16> text{};
    int x = 0;
    int y = 0;
    const BitmapFont* font = nullptr;
    Colour colour;
};

// The writing of one frame: at most a position, a lap count and "Record Set" per player.
struct RaceTexts {
    static constexpr int kCapacity = 6;
    std::array<RaceText, kCapacity> lines;
    int count = 0;
};

class GMapPlayWidget : public GRaceViewWidget {
public:
    static constexpr float kRecordDisplayTime = 7.0f; // seconds "Record Set" fades over

    GMapPlayWidget(ScreenHost& host, GMapEditorWidget& editor);

    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;
    bool pointerDown(int, int, int) override { return true; }
    bool pointerUp(int, int, int) override { return true; }

    // A new race: the vehicles back on the start and the countdown from "3".
    void startRace();
    // The race tab was entered: a new race, and the camera flies into player A's view.
    void enter(const ViewportRect& from, TrackViewMode fromMode) override;
    // Moves "Record Set" on by dt seconds, clearing it after its display time.
    void advanceRecordDisplay(float dt);
    // The writing the views show now.
    void collectRaceTexts(RaceTexts& texts) const;

    // Where one player's lap labels and bars lie below the views, clear of the home button
    // and the editor's tab bar, or inside the bottom of the view where the tab bar leaves no
    // room below it.
    struct LapDisplay {
        int top = 0;         // the rows start below this line
        int labelsRight = 0; // the labels' right edge
        int barsLeft = 0;
        int barsRight = 0;
    };
    LapDisplay lapDisplayOf(int player) const;

    // A's current, previous and best lap, then B's.
    std::array<GProgressBarWidget, 6> lapBars;
    const GIcon* currentLapIcon = nullptr;  // "currentLap"
    const GIcon* previousLapIcon = nullptr; // "previousLap"
    const GIcon* bestLapIcon = nullptr;     // "bestLap"
    float recordDisplayTime = kRecordDisplayTime;
    RaceResult result; // raceFinished, winner, leader
    RaceCountdown countdown;

private:
    // The countdown moves on, the vehicles drive once "GO" has shown, and the lap times run.
    void runRace(float elapsed);
    void drawLapLabels() const;
    void drawLapBars();
    void drawCountdown() const;
    // The room below one player's view, before the two players' bars are made alike.
    LapDisplay lapRoomOf(int player) const;
    const ViewportRect& viewOf(int player) const { return player == 1 ? viewB : viewA; }
};
