#pragma once
// Colour cursors made from the program's own pictures, and the system pointer.

#include <cstdint>

// A system cursor; owned by the platform layer and kept for the whole run.
struct SystemCursor;

// Makes a colour cursor from a width x height bitmap of 4-byte pixels stored blue, green, red,
// alpha, rows from the bottom of the picture upwards. The hot spot is measured from the
// picture's top-left corner in pixels. Returns null when the system refuses.
SystemCursor* createColourCursor(const std::uint8_t* bgraBottomUp, int width, int height, int hotX,
                                 int hotY);
// Shows `cursor` over the window.
void setSystemCursor(SystemCursor* cursor);
// Hides or shows the pointer over the window.
void showSystemPointer(bool shown);
// Whether the pointer is shown over the window.
bool systemPointerShown();
// Moves the pointer to a point of the window, in window pixels.
void movePointerTo(int x, int y);
