#pragma once
// A child's phone photo of a drawing becomes a clean picture of the sheet alone: the sheet of
// paper is found on the table, turned into an upright rectangle with the proportions of an A4
// sheet (portrait or landscape as photographed), and its light is evened out so that the paper
// is an even white and the colours keep their hue.
//
// Rules:
//   - The picture is left exactly as it is (not one byte changes) when no sheet is found: a
//     scan or a drawing made on the computer (the white page fills the picture, or its edges
//     are the picture's own straight rows and columns), a photo without a page, or a find of a
//     wildly wrong shape (under a quarter of the photo, corners crossing).
//   - Memory stays bounded: besides the picture itself, at most one more picture's worth of
//     pixels and small working copies are held at any time. The straightened page is never
//     larger than the photo, so it is written back into the picture's own buffer.
//   - Bare paper comes out pure white (255 in every colour), so that a cut-out by colour drops
//     it; the colours are brightened by the same factor, which keeps their hue.
//   - Corners given by the child are used as they are when they make a sheet shape (four
//     corners going round without crossing, none far outside the photo); otherwise the picture
//     is left as it is.

#include "gfx/PictureFiles.h"

#include <array>
#include <optional>

struct PicturePoint {
    float x = 0;
    float y = 0;
};

// A sheet's corners in a photo (pixels, top row at y = 0): top left, top right, bottom right,
// bottom left.
using SheetCorners = std::array<PicturePoint, 4>;

// What is done with a photographed sheet.
enum class PaperTreatment {
    straighten, // the sheet is found, straightened and evened out
    keep,       // the sheet is found, and the photo is used as it was taken
};

struct PaperRequest {
    PaperTreatment treatment = PaperTreatment::straighten;
    // With straighten: the sheet lies at these corners; nothing is looked for.
    std::optional<SheetCorners> corners;
};

struct PaperCaptureResult {
    // True when the picture became the straightened, evened-out sheet.
    bool changed = false;
    // True when a sheet was found, or its corners were given and make a sheet shape.
    bool found = false;
    // The sheet's corners in the photo as it was given. Only meaningful when found.
    SheetCorners corners{};
    // The photo's size as it was given, which the corners are measured in.
    int photoWidth = 0;
    int photoHeight = 0;
    // When a sheet was found (not given): a small copy of the photo as it was, its longest side
    // at most kPhotoCopySide, RGBA with rows bottom-up as the decoder gives them; for showing
    // the corners over the photo. Empty otherwise.
    DecodedPicture photo;
};

// The longest side of PaperCaptureResult::photo.
inline constexpr int kPhotoCopySide = 800;

// Finds and (as asked) straightens and evens out a photographed sheet of paper in place. The
// picture is upright (EXIF orientation applied), rows bottom-up as decodePicture gives them;
// only RGBA pictures are worked on (an 8-bit grey picture is left as it is).
PaperCaptureResult capturePaper(DecodedPicture& picture, const PaperRequest& request = {});

// Whether the corners make a sheet the program would straighten in a width x height photo: going
// round without crossing, covering a real area, none outside the photo by more than a pixel.
bool isSheetShape(const SheetCorners& corners, int width, int height);
