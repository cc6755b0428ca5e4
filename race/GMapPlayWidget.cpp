#include "race/GMapPlayWidget.h"

#include "projects/ScreenHost.h"
#include "race/RaceRules.h"
#include "track/GMapEditorWidget.h"
#include "track/GMapProject.h"
#include "ui/BitmapFont.h"
#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/PanelPieces.h"
#include "ui/Rectangles.h"
#include "ui/UiSkin.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kAtlas = "Marrowby_RGBA";
// The split views' insets from the page's edges: at the left, top and right, and at the bottom.
constexpr int kSplitInset = 8;
constexpr int kBottomInset = 4;

// Below the views: the lap labels end this far right of a view's left edge, 17 units apart
// from this far below the view; the bars run from `kBarsLeft` right of the view's left edge to
// `kBarsRightGap` short of its right edge, 4 high, their tops this far below the view.
constexpr int kLabelsRight = 63;
constexpr int kLabelsTop = 11;
constexpr int kLabelStep = 17;
constexpr int kLabelTransparency = 40;
constexpr int kBarsLeft = 131;
constexpr int kBarsRightGap = 90;
// Below the views the home button stands on the left and the editor's tab bar on the right:
// the labels start right of the button, and the bars end this far short of the tab bar, at
// least this long and this far right of the labels.
constexpr int kTabBarClearance = 12;
constexpr int kMinBarWidth = 120;
// Where the tab bar leaves a player no such room (the right-hand player's view ends over the
// bar), that player's labels and bars stand this far up, inside the bottom of its own view.
constexpr int kInsideViewRaise = 56;
constexpr int kLabelBarGap = 8;
constexpr int kBarHeight = 4;
constexpr int kCurrentBarTop = 12;
constexpr int kBarStep = 17;
// The bars' own look: the current lap bright, the others fainter.
constexpr int kCurrentBarTransparency = 0;
constexpr int kPreviousBarTransparency = 140;
constexpr int kBestBarTransparency = 180;
// Two players' key hints: Z and X this far below the left view's top.
constexpr int kLettersDrop = 8;

// The writing inside the views: right ends `inset` short of a view's right edge, tops `offset`
// above innerRect's bottom.
struct TextPlace {
    int inset;
    int offset;
};
constexpr TextPlace kResultPlace{21, 38};
constexpr TextPlace kPositionPlace{9, 54};
constexpr TextPlace kLapPlace{9, 37};
constexpr TextPlace kRecordPlace{9, 17};
constexpr Colour kWinnerColour{255, 150, 0, 0};
constexpr Colour kLoserColour{255, 255, 255, 140};
constexpr Colour kLeaderColour{255, 150, 0, 20};
constexpr Colour kFollowerColour{255, 255, 255, 120};
constexpr Colour kLapColour{255, 255, 255, 100};

// The countdown: "3", "2", "1", "GO" this far right of innerRect's centre, tops 38 above its
// bottom; the step of the moment bright, the others faint.
constexpr const char* kCountdownWords[RaceCountdown::kSteps] = {"3", "2", "1", "GO"};
constexpr int kCountdownX[RaceCountdown::kSteps] = {-40, -20, 0, 26};
constexpr int kCountdownOffset = 38;
constexpr int kCountdownFaint = 200;
constexpr Colour kGoColour{255, 150, 0, 0};

void setText(RaceText& line, const char* text) {
    std::snprintf(line.text.data(), line.text.size(), "%s", text);
}

} // namespace

GMapPlayWidget::GMapPlayWidget(ScreenHost& host_, GMapEditorWidget& editor_)
    : GRaceViewWidget(host_, editor_) {
    currentLapIcon = findIcon(kAtlas, "currentLap");
    previousLapIcon = findIcon(kAtlas, "previousLap");
    bestLapIcon = findIcon(kAtlas, "bestLap");
    const GIcon* currentFill = findIcon(kAtlas, "stretchBarRedOrange");
    const GIcon* otherFill = findIcon(kAtlas, "stretchBarWhite");
    for (int player = 0; player < 2; ++player) {
        GProgressBarWidget* bars = &lapBars[static_cast<std::size_t>(3 * player)];
        bars[0].barIcon = currentFill;
        bars[0].barTransparency = kCurrentBarTransparency;
        bars[1].barIcon = otherFill;
        bars[1].barTransparency = kPreviousBarTransparency;
        bars[2].barIcon = otherFill;
        bars[2].barTransparency = kBestBarTransparency;
    }
}

void GMapPlayWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    innerRect = pageInnerRect(l, t, r, b);
    if (splitState == SplitState::single) {
        viewA = innerRect;
        viewB = innerRect;
        return;
    }
    const int middle = (l + r) / 2;
    viewA = {l + kSplitInset, t + kSplitInset, middle, b - kBottomInset};
    viewB = {middle + 1, t + kSplitInset, r - kSplitInset, b - kBottomInset};
}

void GMapPlayWidget::startRace() {
    if (track == nullptr) {
        return;
    }
    resetVehicles(*track);
    countdown.start();
}

void GMapPlayWidget::enter(const ViewportRect& from, TrackViewMode fromMode) {
    startRace();
    GRaceViewWidget::enter(from, fromMode);
}

void GMapPlayWidget::draw(float elapsed) {
    if (track == nullptr) {
        return;
    }
    bool transitionEnded = false;
    if (tabTransitionActive) {
        if (!drawTabTransition(elapsed)) {
            return;
        }
        transitionEnded = true;
    }

    runRace(elapsed);
    advanceRecordDisplay(elapsed);
    drawViews(true);

    // Until "GO" the display of the race that was left behind stays hidden.
    const bool showRace = !countdown.beforeGo();
    if (showRace) {
        drawLapLabels();
    }
    drawPanel(uiSkin().sunk, innerRect.left, innerRect.top, innerRect.right, innerRect.bottom);
    if (!transitionEnded) {
        drawKeyHints(twoPlayers(), kLettersDrop);
    }
    if (showRace) {
        RaceTexts texts;
        collectRaceTexts(texts);
        for (int i = 0; i < texts.count; ++i) {
            const RaceText& line = texts.lines[static_cast<std::size_t>(i)];
            drawText(*line.font, line.text.data(), line.x, line.y, kAlignRight, kAlignTop,
                     line.colour);
        }
        drawLapBars();
    }
    if (countdown.running) {
        drawCountdown();
    }
}

void GMapPlayWidget::runRace(float elapsed) {
    if (countdown.advance(elapsed)) {
        startNewRace(*track, result);
    }
    // Before "GO" the keys do nothing.
    driveVehicles(elapsed, countdown.keysEnabled());
    result.update(*track);
    for (VehicleState& vehicle : track->vehicleStates) {
        vehicle.lapTime += elapsed;
    }
}

void GMapPlayWidget::advanceRecordDisplay(float dt) {
    if (track == nullptr || result.raceFinished) {
        return;
    }
    for (VehicleState& vehicle : track->vehicleStates) {
        if (!vehicle.recordShown) {
            continue;
        }
        vehicle.recordTimer += dt;
        if (vehicle.recordTimer > recordDisplayTime) {
            vehicle.recordShown = false;
        }
    }
}

void GMapPlayWidget::collectRaceTexts(RaceTexts& texts) const {
    texts.count = 0;
    if (track == nullptr) {
        return;
    }
    const UiSkin& skin = uiSkin();
    const auto add = [&](int player, const TextPlace& place, const BitmapFont& font,
                         Colour colour) -> RaceText& {
        RaceText& line = texts.lines[static_cast<std::size_t>(texts.count++)];
        line.x = viewOf(player).right - place.inset;
        line.y = innerRect.bottom - place.offset;
        line.font = &font;
        line.colour = colour;
        return line;
    };
    const int players = twoPlayers() ? 2 : 1;
    for (int player = 0; player < players; ++player) {
        const VehicleState& vehicle = track->vehicleStates[static_cast<std::size_t>(player)];
        const bool finished = vehicle.lapsDone >= track->lapCount;
        if (result.raceFinished) {
            if (twoPlayers() && finished) {
                const bool won = player == result.winner;
                setText(
                    add(player, kResultPlace, skin.arial11Bold, won ? kWinnerColour : kLoserColour),
                    won ? "WINNER" : "LOSER");
            }
            continue;
        }
        if (twoPlayers()) {
            const bool leading = player == result.leader;
            setText(add(player, kPositionPlace, skin.arial9Bold,
                        leading ? kLeaderColour : kFollowerColour),
                    leading ? "Position 1" : "Position 2");
            RaceText& lap = add(player, kLapPlace, skin.arial7Bold, kLapColour);
            std::snprintf(lap.text.data(), lap.text.size(), "Lap %d of %d", vehicle.lapsDone + 1,
                          track->lapCount);
        }
        if (vehicle.recordShown) {
            const int fade = static_cast<int>(vehicle.recordTimer / recordDisplayTime * 255.0f);
            setText(add(player, kRecordPlace, skin.arial7Bold, {255, 0, 0, fade}), "Record Set");
        }
    }
}

GMapPlayWidget::LapDisplay GMapPlayWidget::lapRoomOf(int player) const {
    const ViewportRect& view = viewOf(player);
    const int left = std::max(view.left, host->homeButtonArea().right);
    int barsEnd = std::min(view.right - kBarsRightGap, editor->tabBar.left - kTabBarClearance);
    LapDisplay display;
    display.top = view.bottom;
    display.labelsRight = left + kLabelsRight;
    if (barsEnd - (display.labelsRight + kLabelBarGap) < kMinBarWidth) {
        display.top = view.bottom - kInsideViewRaise;
        barsEnd = view.right - kBarsRightGap;
    }
    display.barsLeft = std::max(display.labelsRight + kLabelBarGap,
                                std::min(left + kBarsLeft, barsEnd - kMinBarWidth));
    display.barsRight = std::max(display.barsLeft, barsEnd);
    return display;
}

GMapPlayWidget::LapDisplay GMapPlayWidget::lapDisplayOf(int player) const {
    // A bar's length stands for a time, so both players' bars are as long as the shorter room
    // allows: the same lap fills the same length on either side.
    LapDisplay display = lapRoomOf(player);
    int width = display.barsRight - display.barsLeft;
    if (twoPlayers()) {
        const LapDisplay other = lapRoomOf(1 - player);
        width = std::min(width, other.barsRight - other.barsLeft);
    }
    display.barsRight = display.barsLeft + width;
    return display;
}

void GMapPlayWidget::drawLapLabels() const {
    const int players = twoPlayers() ? 2 : 1;
    for (int player = 0; player < players; ++player) {
        const VehicleState& vehicle = track->vehicleStates[static_cast<std::size_t>(player)];
        const LapDisplay display = lapDisplayOf(player);
        const int right = display.labelsRight;
        int y = display.top + kLabelsTop;
        const auto label = [&](const GIcon* icon) {
            if (icon != nullptr) {
                drawIconFaded(icon, right - icon->width(), y, kLabelTransparency);
            }
            y += kLabelStep;
        };
        label(currentLapIcon);
        if (vehicle.hasPreviousLap) {
            label(previousLapIcon);
        }
        if (track->hasRecord) {
            label(bestLapIcon);
        }
    }
}

void GMapPlayWidget::drawLapBars() {
    const int players = twoPlayers() ? 2 : 1;
    for (int player = 0; player < players; ++player) {
        const VehicleState& vehicle = track->vehicleStates[static_cast<std::size_t>(player)];
        const LapDisplay display = lapDisplayOf(player);
        GProgressBarWidget* bars = &lapBars[static_cast<std::size_t>(3 * player)];
        int top = display.top + kCurrentBarTop;
        const auto bar = [&](GProgressBarWidget& widget, float seconds) {
            widget.progress = seconds;
            widget.layout(display.barsLeft, top, display.barsRight, top + kBarHeight);
            widget.draw(0.0f);
            top += kBarStep;
        };
        bar(bars[0], vehicle.lapTime);
        if (vehicle.hasPreviousLap) {
            bar(bars[1], vehicle.previousLapTime);
        }
        if (track->hasRecord) {
            bar(bars[2], track->recordLapTime);
        }
    }
}

void GMapPlayWidget::drawCountdown() const {
    const BitmapFont& font = uiSkin().arial11Bold;
    const int centre = (innerRect.left + innerRect.right) / 2;
    const int y = innerRect.bottom - kCountdownOffset;
    const int bright = countdown.currentStep();
    for (int step = 0; step < RaceCountdown::kSteps; ++step) {
        Colour colour{255, 255, 255, kCountdownFaint};
        if (step == bright) {
            colour = step == RaceCountdown::kSteps - 1 ? kGoColour : kOpaqueWhite;
        }
        drawText(font, kCountdownWords[step], centre + kCountdownX[step], y, kAlignCentre,
                 kAlignTop, colour);
    }
}
