/*
 * Compares the two vehicles' laps and checkpoints to keep a lasting winner and a changing leader.
 */
#include "race/RaceResult.h"

#include "track/GMapProject.h"

void RaceResult::update(const GMapProject& track) {
    if (track.onePlayer) {
        return;
    }
    const VehicleState& a = track.vehicleStates[0];
    const VehicleState& b = track.vehicleStates[1];
    // Once decided, the winner stays even when the other player reaches lapCount later.
    if (!raceFinished) {
        if (a.lapsDone == track.lapCount) {
            winner = 0;
            raceFinished = true;
        } else if (b.lapsDone == track.lapCount) {
            winner = 1;
            raceFinished = true;
        }
    }
    // Laps weigh more than checkpoints: 2 laps and checkpoint 1 lead 1 lap and checkpoint 5.
    if (a.lapsDone < b.lapsDone ||
        (a.lapsDone == b.lapsDone && a.nextCheckpoint < b.nextCheckpoint)) {
        leader = 1;
    } else if (b.lapsDone < a.lapsDone ||
               (b.lapsDone == a.lapsDone && b.nextCheckpoint < a.nextCheckpoint)) {
        leader = 0;
    }
}

void RaceResult::clear() {
    raceFinished = false;
    winner = 0;
    leader = 0;
}
