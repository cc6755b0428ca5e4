#pragma once
// Mouse cursors: every cursor is one of the program's own pictures, made once from an atlas
// icon as a colour cursor with alpha. Each frame the screens choose one by setting
// currentCursor, and the application applies it at the end of its draw.
//
// Rules:
//   - Hot spots are given as positions in the atlas picture (low-res units); the cursor's hot
//     spot is their distance from the icon's first pixel, in the direction the icon reads (so
//     a mirrored icon gives a mirrored picture with its hot spot on the same pixel).
//   - An icon that is missing makes a cursor without a handle; applying it leaves the system
//     cursor as it was.
//   - Before the first applyCursor with a cursor chosen, the program sets no cursor.

#include <cstdint>
#include <string>
#include <vector>

class GIcon;
class ImageAtlas;
struct SystemCursor;

struct Cursor {
    int hotspotX = 0; // the given hot spot, doubled under pixel doubling
    int hotspotY = 0;
    SystemCursor* handle = nullptr; // the system cursor, or none when the icon is missing
    GIcon* icon = nullptr;          // the picture it was made from, or none
};

// The picture of a cursor as the system takes it: 4 bytes per pixel stored blue, green, red,
// alpha, rows from the bottom up, its width rounded up to a multiple of 4 with the extra
// columns transparent.
struct CursorBitmap {
    int width = 0;  // pixels, a multiple of 4
    int height = 0; // pixels
    int hotX = 0;   // hot spot from the picture's top-left corner, pixels
    int hotY = 0;
    std::vector<std::uint8_t> bgra; // width x height x 4 bytes
};

// The cursor the screens chose; none until one is chosen. Not owned.
extern const Cursor* currentCursor;
// False while the pointer is to be hidden over the window (the outline editor's drags).
extern bool cursorShown;

// Builds the bitmap of `icon`, a picture of `atlas`, with the hot spot (hotspotX, hotspotY) in
// atlas picture pixels. False when the icon's pixels are not all inside the atlas picture.
bool makeCursorBitmap(const ImageAtlas& atlas, const GIcon& icon, int hotspotX, int hotspotY,
                      CursorBitmap& bitmap);
// The cursor made from an icon with its hot spot at (hotX, hotY), low-res atlas units.
Cursor makeCursor(const std::string& atlasName, const std::string& iconName, int hotX, int hotY);
// Sets the system cursor to currentCursor, or hides the pointer when cursorShown is false.
void applyCursor();
