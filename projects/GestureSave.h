#pragma once
// Saving after a child's gesture. There is no save command: every finished gesture (a release,
// a button press, a new lap record) writes what it changed at once, through saveAfterGesture.
//
// Rules:
//   - Writes are atomic: whatever fails, the previous files stay whole, and the gesture's result
//     stays on screen.
//   - A failure is told once, in a plain sentence; the next failures stay quiet until a save
//     succeeds again, so that a full disk does not bury the child under messages.
//   - A project made by a newer Quillory is never written: its changes are refused, and the
//     child is told once why. Pages ask mayChange before a gesture changes anything.
//   - When a save has put a new data file in the place of one that could not be read, the
//     child is told once where the old one was kept.

class GProject;

// What the gesture changed.
enum class GestureChange {
    data,       // the data file only: heights, road, route, buildings, settings, the record
    everything, // the pictures as well: a new project, a new picture
};

// Writes what the gesture changed; false when something could not be written.
bool saveAfterGesture(GProject& project, GestureChange change = GestureChange::data);
// Writes every file of a project just made. When that fails, the folder it was made in is
// removed again, so that no blank project is listed later, and the child is told; false then.
bool saveNewProject(GProject& project);
// False, and the child told the first time, when the project must not change because a newer
// Quillory made it.
bool mayChange(GProject& project);
