#pragma once
// A competition page: the project turns in a preview on the left, and on the right a column of
// pictures tells how to enter, saves the whole project as one PNG picture that carries it, and
// offers the competition's e-mail address and its rules as links. The race track's, the
// vehicle's and the sculpture's pages are this one page with their differences given as a
// CompetitionLook (race/GMapCompetitionWidget.h, vehicle/G3DModelSubmitWidget.h,
// sculpt/GSculpt3DPrintWidget.h).
//
// Rules:
//   - The page keeps nothing but its layout and where the last entry was saved: every press acts
//     at once and leaves the page as it was.
//   - The save dialog opens in the user's pictures folder the first time and in the folder of
//     the last entry saved after that, for as long as the program runs (one memory for all three
//     pages). A name typed without ".png" gets it; the current directory is left as it was.
//   - A cancelled dialog changes nothing. A failed write is told once, plainly, and an old file
//     of that name stays whole (entries are written atomically).
//   - In a kiosk the two links are neither drawn nor pressed: nothing may lead out of the program.

#include "ui/Colour.h"
#include "ui/GWidget.h"
#include "ui/ViewportRect.h"

#include <filesystem>
#include <optional>
#include <string>

class FileChooser;
class GIcon;
class GProject;
class ScreenHost;

// What tells one competition page from another.
struct CompetitionLook {
    const char* introIcon; // the picture explaining how to enter ("Marrowby2_RGBA")
    const char* saveIcon;  // the save button's picture
    Colour background;     // behind the preview and the column
    const char* saveTitle; // the save dialog's title
    // Writes the project's entry picture to the path; false when nothing could be written.
    bool (*writeEntry)(GProject& project, const std::filesystem::path& path);
};

// Where the save dialog opens: the pictures folder until an entry has been saved.
struct EntryFolderMemory {
    std::optional<std::filesystem::path> lastFolder;
    std::filesystem::path startFolder() const;
};

class GCompetitionWidget : public GWidget {
public:
    GCompetitionWidget(ScreenHost& host, const CompetitionLook& look);

    // The project shown and saved (of the kind the look writes), or none.
    void setProject(GProject* project);

    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;

    // Shows the save dialog and writes the entry where the child chose; the path written, or
    // nothing when cancelled or not written.
    std::optional<std::filesystem::path> saveEntry();
    // Whether the links lead anywhere (not in a kiosk).
    bool showsLinks() const;

    // The information pack the rules link opens.
    static std::filesystem::path informationPackPath();

    ScreenHost* host;
    CompetitionLook look;
    GProject* project = nullptr;
    FileChooser* chooser;            // the desktop's chooser unless a test gives another
    EntryFolderMemory* entryFolders; // the program's one memory unless a test gives another
    GIcon* introIcon = nullptr;      // the pictures of the column, in drawing order
    GIcon* saveIcon = nullptr;
    GIcon* emailIcon = nullptr;
    GIcon* guidelinesIcon = nullptr;
    GIcon* emailAddressIcon = nullptr;
    ViewportRect frameRect{};   // the page inside its frame
    ViewportRect previewRect{}; // the square the project turns in
    int textColumnX = 0;        // left edge of the column of pictures
    int introY = 0;             // tops of the column's three pictures
    int saveY = 0;
    int emailY = 0;
    ViewportRect saveArea{}; // press areas
    ViewportRect emailAddressArea{};
    ViewportRect guidelinesArea{};
};
