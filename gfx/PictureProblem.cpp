/*
 * Builds the sentence a user sees when a picture cannot be loaded, and shows it in a message box.
 * Most problems share one frame, the quoted file name and a common middle, and a lookup fills in
 * the reason. Two problems concern a file that was recognised, so they get whole sentences of
 * their own before the lookup is reached.
 */
#include "gfx/PictureProblem.h"

#include "platform/MessageBox.h"

#include <filesystem>

namespace {

// What follows "... is not a picture Quillory can read" for each reason.
const char* because(PictureProblem problem) {
    // Each text starts in lower case and has no full stop, since the caller puts it after a colon
    // and adds the stop. With no default label, a compiler can warn when a new problem has no case
    // here.
    switch (problem) {
    case PictureProblem::WrongKind:
        return "only .jpg, .jpeg and .png pictures can be loaded";
    case PictureProblem::Unreadable:
        return "the file cannot be opened";
    case PictureProblem::Empty:
        return "the file is empty";
    case PictureProblem::NotAPicture:
        return "it is not really a PNG or JPEG picture inside";
    case PictureProblem::Truncated:
        return "the file is cut short, so part of the picture is missing";
    case PictureProblem::Damaged:
        return "the file is damaged";
    case PictureProblem::PrintColours:
        return "its colours are stored for printing (CMYK); save it again as an ordinary picture "
               "first";
    case PictureProblem::TooLarge:
        // The number is plain text, not taken from kMaxTextureSide, so the two have to be changed
        // together.
        return "it is too large; make it at most 8192 pixels wide and high first";
    case PictureProblem::DamagedProject:
        return "the project packed inside it is damaged";
    // These three are answered before this function is called, so the empty text never ends up in
    // a sentence.
    case PictureProblem::None:
    case PictureProblem::ProjectNotUnpacked:
    case PictureProblem::TooCostlyToDraw:
        break;
    }
    return "";
}

} // namespace

std::string pictureProblemSentence(const std::string& path, PictureProblem problem) {
    const std::string name = "\"" + std::filesystem::path(path).filename().string() + "\"";
    if (problem == PictureProblem::None) {
        return {};
    }
    if (problem == PictureProblem::ProjectNotUnpacked) {
        return name + " holds a packed project, but it could not be saved: ask a grown-up to "
                      "make room on the disk.";
    }
    if (problem == PictureProblem::TooCostlyToDraw) {
        return name + " holds a track with more buildings than Quillory can draw, so it was not "
                      "loaded.";
    }
    return name + " is not a picture Quillory can read: " + because(problem) + ".";
}

void reportPictureProblem(const std::string& path, PictureProblem problem) {
    if (problem != PictureProblem::None) {
        showMessageBox("Quillory", pictureProblemSentence(path, problem));
    }
}
