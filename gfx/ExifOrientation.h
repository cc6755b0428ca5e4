#pragma once
// Photos taken with a phone held upright are usually stored sideways, with a note in the file's
// EXIF block (the orientation tag) saying how to turn them for viewing. The JPEG decoder reads
// that note and turns the decoded picture upright, so that every picture page gets a child's
// portrait photo the right way up.
//
// Rules:
//   - Orientations are the EXIF values 1..8: 1 as stored, 2 mirrored left to right, 3 turned
//     half round, 4 mirrored top to bottom, 5 mirrored along the top-left diagonal, 6 turned a
//     quarter clockwise, 7 mirrored along the other diagonal, 8 turned a quarter anticlockwise.
//     5 to 8 swap the picture's width and height.
//   - The file is hostile input: every length and offset is checked before it is read; a block
//     that is missing, cut short or malformed, or a value outside 1..8, counts as 1.

#include <cstdint>
#include <span>

struct DecodedPicture;

// The orientation the JPEG file's EXIF block asks for; 1 when there is none to be trusted.
int jpegOrientation(std::span<const std::uint8_t> jpeg);

// Turns a decoded picture (rows bottom-up, as decodePicture gives them; one or four bytes a
// pixel) so that it shows upright. Orientation 1, or a value outside 1..8, leaves it as it is.
void turnUpright(DecodedPicture& picture, int orientation);
