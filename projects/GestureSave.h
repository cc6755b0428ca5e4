#pragma once
// Saving after a child's gesture. There is no save command: every finished gesture (a release,
// a button press, a new lap record) writes what it changed at once, through saveAfterGesture.
//
// Rules:
//   - Writes are atomic: whatever fails, the previous files stay whole, and the gesture's result
//     stays on screen.
//   - A failure is told once, in a plain sentence; the next failures stay quiet until a save
//     succeeds again, so that a full disk does not bury the child under messages.

class GProject;

// What the gesture changed.
enum class GestureChange {
    data,       // the data file only: heights, road, route, buildings, settings, the record
    everything, // the pictures as well: a new project, a new picture
};

// Writes what the gesture changed; false when something could not be written.
bool saveAfterGesture(GProject& project, GestureChange change = GestureChange::data);
