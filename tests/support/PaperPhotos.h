#pragma once
// Pictures for the paper capture's tests and benchmark: a child's drawing on an A4 sheet
// (lines and coloured areas on white, a black mark near each corner), photographed at an angle
// on a dark wooden table under a lamp (light falling off across the photo, a warm tint), and
// the pictures that must come through untouched (a scan, a screenshot, a photo of no page).

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

struct SheetPoint {
    float x = 0; // share of the sheet's width, from the left
    float y = 0; // share of the sheet's height, from the top
};

// Where the black corner marks' centres lie on the drawing.
inline constexpr std::array<SheetPoint, 4> kCornerMarks = {
    SheetPoint{0.12f, 0.1f}, SheetPoint{0.88f, 0.1f}, SheetPoint{0.88f, 0.9f},
    SheetPoint{0.12f, 0.9f}};
// Places on the drawing where only paper shows.
inline constexpr std::array<SheetPoint, 6> kBarePaper = {
    SheetPoint{0.5f, 0.1f},  SheetPoint{0.5f, 0.9f},   SheetPoint{0.08f, 0.5f},
    SheetPoint{0.92f, 0.5f}, SheetPoint{0.75f, 0.25f}, SheetPoint{0.25f, 0.8f}};
// The middle of the red disc.
inline constexpr SheetPoint kRedDisc = {0.35f, 0.35f};
// Whether the drawing has a mark or a colour at the point (bare paper otherwise).
bool drawnAt(SheetPoint p);

struct PhotoPoint {
    float x = 0;
    float y = 0;
};

// width x height RGB pixels, top row first.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// The drawing photographed on the table, upright; `sheet` gives the sheet's corners in the
// photo (top left, top right, bottom right, bottom left).
RgbPicture photographedDrawing(int width, int height, const std::array<PhotoPoint, 4>& sheet);
// The drawing filling the whole picture, as a scanner gives it.
RgbPicture scannedDrawing(int width, int height);
// A screenshot of a drawing program: flat grey panels, coloured buttons, a white canvas.
RgbPicture screenshot(int width, int height);
// The table alone.
RgbPicture emptyTable(int width, int height);
// The picture turned a quarter anticlockwise: how a phone held upright stores its photo, with
// EXIF orientation 6 to turn it back.
RgbPicture storedSideways(const RgbPicture& upright);

// A JPEG of the picture with the given EXIF orientation.
void writeJpegPhoto(const std::filesystem::path& path, const RgbPicture& picture, int orientation);

// A phone photo of the drawing, held at an angle: the upright photo's size and the sheet's
// corners in it.
struct PhoneShot {
    int width;
    int height;
    std::array<PhotoPoint, 4> sheet;
};
inline constexpr PhoneShot kPortraitShot = {
    750,
    1000,
    {PhotoPoint{150, 170}, PhotoPoint{560, 120}, PhotoPoint{650, 860}, PhotoPoint{100, 800}}};
inline constexpr PhoneShot kLandscapeShot = {
    1000,
    750,
    {PhotoPoint{170, 150}, PhotoPoint{860, 100}, PhotoPoint{800, 650}, PhotoPoint{120, 560}}};
// The shot as a phone held upright stores it: sideways, with EXIF orientation 6.
void writePhoneShot(const std::filesystem::path& path, const PhoneShot& shot);
