#pragma once
// The start of a race: "3", "2" and "1" a second each, then "GO" for a second. The race itself
// begins when "GO" shows (laps, lap times and the result are cleared then), and from that
// moment the vehicles answer their keys. The race page starts it each time the race tab is
// entered or pressed again.

class RaceCountdown {
public:
    static constexpr int kSteps = 4;           // "3", "2", "1", "GO"
    static constexpr float kGoSeconds = 3.0f;  // "GO" shows from here ...
    static constexpr float kEndSeconds = 4.0f; // ... until here

    // From "3" again.
    void start() {
        running = true;
        timer = 0.0f;
    }
    // Advances by dt seconds; true in the one frame in which "GO" appears.
    bool advance(float dt);
    // The vehicles answer their keys: no countdown runs, or it shows "GO".
    bool keysEnabled() const { return !running || timer >= kGoSeconds; }
    // The race display (laps, bars, positions) is hidden until "GO".
    bool beforeGo() const { return running && timer < kGoSeconds; }
    // Which of the four steps is shown brightly now (0 for "3" ... 3 for "GO").
    int currentStep() const;

    bool running = false; // the countdown is under way
    float timer = 0.0f;   // seconds since it started
};
