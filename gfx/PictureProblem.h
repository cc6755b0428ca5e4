#pragma once
// Why a picture the child chose could not be loaded, and the one plain sentence that says so.
// The decoders give the reason; every picture page (track, vehicle, sculpt) tells the child
// with reportPictureProblem, so the same fault always reads the same way.

#include <string>

enum class PictureProblem {
    None,               // the picture loaded
    WrongKind,          // the name does not end in .jpg, .jpeg or .png
    Unreadable,         // the file cannot be opened or read (gone, a folder, no permission)
    Empty,              // the file holds no bytes
    NotAPicture,        // its bytes are not a PNG or JPEG picture (a text file renamed)
    Truncated,          // the picture is cut short
    Damaged,            // a checksum or the compressed pixels are wrong
    PrintColours,       // a CMYK or YCCK JPEG, made for printing
    TooLarge,           // beyond the sides or pixels the program can hold
    DamagedProject,     // a packed project picture whose contents fail their checks
    ProjectNotUnpacked, // a packed project picture that could not be saved as projects
    TooCostlyToDraw,    // a packed track whose buildings send more triangles than a view may
};

// "<file name>" is not a picture Quillory can read, and why, in one sentence. `path` may be a
// full path; only its file name is shown.
std::string pictureProblemSentence(const std::string& path, PictureProblem problem);
// Shows that sentence in a message box; nothing for PictureProblem::None.
void reportPictureProblem(const std::string& path, PictureProblem problem);
