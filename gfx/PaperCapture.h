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

#include <array>

struct DecodedPicture;

struct PicturePoint {
    float x = 0;
    float y = 0;
};

struct PaperCaptureResult {
    // True when a sheet was found and the picture became the straightened, evened-out sheet.
    bool changed = false;
    // The sheet's corners in the photo as it was given (pixels, top row at y = 0): top left,
    // top right, bottom right, bottom left. Only meaningful when changed.
    std::array<PicturePoint, 4> corners{};
};

// Straightens and evens out a photographed sheet of paper in place. The picture is upright
// (EXIF orientation applied), rows bottom-up as decodePicture gives them; only RGBA pictures are
// worked on (an 8-bit grey picture is left as it is).
PaperCaptureResult capturePaper(DecodedPicture& picture);
