/*
 * Runs the driving views and the camera flight into and out of them. enter and leave start a
 * flight on the track's camera and note what its end means; drawTabTransition then advances it
 * frame by frame until it lands, or settleTabTransition cuts it short, and both finish through
 * endTabTransition. driveVehicles turns the held keys into one step of both vehicles, and
 * drawViews can count checkpoints just before it draws the landscape. These two and
 * drawTabTransition need a track to be set.
 */
#include "race/GRaceViewWidget.h"

#include "projects/ScreenHost.h"
#include "race/RaceRules.h"
#include "race/VehicleStep.h"
#include "track/GMapEditorWidget.h"
#include "track/GMapProject.h"
#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/PanelPieces.h"
#include "ui/UiSkin.h"

#include <optional>

namespace {

constexpr const char* kAtlas = "Marrowby_RGBA";
constexpr Colour kViewBackground{10, 10, 10, 0};
constexpr int kHintTransparency = 90;
// The key hints' distance from a view's edges: with two views, and with one.
constexpr int kSplitHintGap = 3;
constexpr int kSingleHintGap = 6;

// A view with left and right both at 400 is empty, as is one whose edges have crossed.
bool isEmpty(const ViewportRect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

} // namespace

GRaceViewWidget::GRaceViewWidget(ScreenHost& host_, GMapEditorWidget& editor_)
    : host(&host_), editor(&editor_) {
    keysLeftRightIcon = findIcon(kAtlas, "player1KeysLeftRight");
    keysUpDownIcon = findIcon(kAtlas, "player1KeysUpDown");
    arrowKeysIcon = findIcon(kAtlas, "player2Keys");
}

// The qualified call inside reaches the free function of race/RaceRules.h, which this member's
// name hides. A null track is stored too, but leaves the split state and the layout as they were.
void GRaceViewWidget::lookUpVehicles(GMapProject* raceTrack) {
    track = raceTrack;
    if (track == nullptr) {
        return;
    }
    ::lookUpVehicles(*track, host->lists());
    splitState = track->onePlayer ? SplitState::single : SplitState::split;
    // The same bounds are laid out again once splitState is set, so that the layout can follow the
    // new number of views.
    layout(left, top, right, bottom);
}

void GRaceViewWidget::enter(const ViewportRect& from, TrackViewMode fromMode) {
    if (track == nullptr) {
        return;
    }
    track->viewMode = TrackViewMode::race;
    track->camera.startTransition(from, viewA, kTabTransitionSeconds, fromMode,
                                  TrackViewMode::race);
    tabTransitionActive = true;
    tabTransitionAction = TabTransitionAction::enterRace;
}

void GRaceViewWidget::leave(int tab, const ViewportRect& to) {
    if (track == nullptr) {
        return;
    }
    track->camera.startTransition(viewA, to, kTabTransitionSeconds, TrackViewMode::race,
                                  TrackViewMode::fly);
    tabTransitionActive = true;
    tabTransitionAction = TabTransitionAction::leaveRace;
    nextTab = tab;
}

void GRaceViewWidget::endTabTransition() {
    // Cleared before the editor is called, so a settleTabTransition made during that call finds no
    // flight to end a second time.
    tabTransitionActive = false;
    if (tabTransitionAction == TabTransitionAction::leaveRace) {
        editor->finishLeavingRace(nextTab);
    }
}

void GRaceViewWidget::settleTabTransition() {
    if (tabTransitionActive && track != nullptr) {
        track->camera.flight.stop();
        endTabTransition();
    }
}

bool GRaceViewWidget::drawTabTransition(float elapsed) {
    // Only the flight: the page around it stays clear.
    if (!track->camera.advanceTransition(elapsed)) {
        drawPanel(uiSkin().sunk, innerRect.left, innerRect.top, innerRect.right, innerRect.bottom);
        return false;
    }
    endTabTransition();
    if (tabTransitionAction == TabTransitionAction::leaveRace) {
        return false;
    }
    track->ensureBuildingModelsLoaded();
    return true;
}

void GRaceViewWidget::driveVehicles(float elapsed, bool keysEnabled) {
    track->viewMode = TrackViewMode::race;
    const KeyFlags& keys = host->heldKeys();
    std::optional<DriveKeys> a;
    std::optional<DriveKeys> b;
    if (keysEnabled) {
        a = twoPlayers() ? letterKeys(keys) : arrowKeys(keys);
        // With one player the arrows go to A, and B gets a key set that is not read from the
        // keyboard. While keys are not enabled both stay empty, and the vehicles keep their speed
        // and turn rate.
        b = twoPlayers() ? arrowKeys(keys) : DriveKeys{};
    }
    stepVehicles(*track, elapsed, a, b);
}

void GRaceViewWidget::drawViews(bool countLaps) {
    drawRectangle(innerRect.left, innerRect.top, innerRect.right, innerRect.bottom,
                  kViewBackground);
    LandscapeFlags flags;
    flags.showRoute = true;
    flags.cursorRings = true;
    flags.nextCheckpointOnly = true;
    const auto view = [&](const ViewportRect& r, int player) {
        // A view growing out of an edge starts with no width.
        if (isEmpty(r)) {
            return;
        }
        // With two views this runs twice a frame. The second pass cannot count the same checkpoint
        // again, because the vehicle is marked as still inside its circle.
        if (countLaps) {
            advanceCheckpoints(*track);
        }
        track->landscape.drawLandscape(r.left, r.top, r.right, r.bottom, flags, player);
    };
    view(viewA, 0);
    if (splitState != SplitState::single) {
        view(viewB, 1);
    }
}

void GRaceViewWidget::drawKeyHints(bool split, int lettersDrop) const {
    const auto topRight = [](const GIcon* icon, const ViewportRect& view, int gap) {
        if (icon != nullptr) {
            // The icon's right edge keeps the gap: with the view's right at 800, a gap of 6 and a
            // width of 64, it starts at 730.
            drawIconFaded(icon, view.right - gap - icon->width(), view.top + gap,
                          kHintTransparency);
        }
    };
    if (!split) {
        topRight(arrowKeysIcon, viewA, kSingleHintGap);
        return;
    }
    if (keysLeftRightIcon != nullptr) {
        drawIconFaded(keysLeftRightIcon, viewA.left + kSplitHintGap, viewA.top + lettersDrop,
                      kHintTransparency);
    }
    topRight(keysUpDownIcon, viewA, kSplitHintGap);
    topRight(arrowKeysIcon, viewB, kSplitHintGap);
}
