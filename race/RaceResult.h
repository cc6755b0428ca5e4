#pragma once
// Who wins a two-player race and who is ahead in it. The race screen holds one, updates it
// after the vehicles have moved and shows it; a one-player race has no result.

class GMapProject;

struct RaceResult {
    // In a two-player race: the first player whose lapsDone reaches the track's lapCount wins
    // (A before B in the same frame), and the leader is the player with more laps or, on the
    // same lap, the further checkpoint; a tie keeps the leader. Does nothing when onePlayer.
    void update(const GMapProject& track);
    // Back to no winner, A leading: the start of a new race.
    void clear();

    bool raceFinished = false; // a winner has been decided
    int winner = 0;            // 0 for A, 1 for B
    int leader = 0;            // 0 for A, 1 for B
};
