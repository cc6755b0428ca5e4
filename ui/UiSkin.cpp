/*
 * Fills one skin object with its frame sets, cursors and fonts, each looked up by name in an
 * atlas. The cursors are driven by a table whose rows pair an icon name and hot spot with a
 * pointer to the field to fill, so the constructor needs one loop for them all. The object is
 * reached through uiSkin(), which builds it on demand.
 */
#include "ui/UiSkin.h"

namespace {

constexpr const char* kPanelAtlas = "Marrowby_RGBA";
constexpr const char* kCursorAtlas = "UI2Desktop_RGBA";
constexpr const char* kTextAtlas = "Marrowby_RGBA";
constexpr const char* kCodeAtlas = "Code_RGBA";

// A set's pieces are named after the set: "<set>TopLeft", "<set>Top" and so on.
PanelPieces loadPanelSet(const std::string& set, bool withCentre) {
    // Only radius5 is loaded with withCentre set, which adds "radius5Centre" to its eight edge and
    // corner names.
    return loadPanelPieces(kPanelAtlas, set + "TopLeft", set + "Top", set + "TopRight",
                           set + "Left", set + "Right", set + "BottomLeft", set + "Bottom",
                           set + "BottomRight", withCentre ? set + "Centre" : "");
}

} // namespace

const std::array<UiSkin::CursorSource, UiSkin::kCursorCount>& UiSkin::cursorSources() {
    // A new cursor needs a field, a row here and a higher kCursorCount. Too many rows do not
    // compile, but too few do: the array is then padded with rows whose name and field pointer are
    // null, and the constructor would write through them.
    static const std::array<CursorSource, kCursorCount> sources = {{
        {"cursorArrow", 84, 0, &UiSkin::cursorArrow},
        {"cursorHand", 119, 6, &UiSkin::cursorHand},
        {"cursorCrosshair", 73, 10, &UiSkin::cursorCrosshair},
        {"cursorHandClenched", 104, 6, &UiSkin::cursorHandClenched},
        {"cursorUpDown", 35, 11, &UiSkin::cursorUpDown},
        {"cursorLeftRight", 19, 20, &UiSkin::cursorLeftRight},
        {"cursorDownLeftUpRight", 23, 7, &UiSkin::cursorDownLeftUpRight},
        {"cursorUp", 9, 32, &UiSkin::cursorUp},
        {"cursorDown", 28, 29, &UiSkin::cursorDown},
        {"cursorFlatten", 53, 26, &UiSkin::cursorFlatten},
        {"cursorForefinger", 117, 20, &UiSkin::cursorForefinger},
        {"cursorRoad", 72, 23, &UiSkin::cursorRoad},
        {"cursorOffRoad", 93, 25, &UiSkin::cursorOffRoad},
        {"cursorHourGlass", 8, 48, &UiSkin::cursorHourGlass},
        {"cursorArrowSelector", 0, 70, &UiSkin::cursorArrowSelector},
        {"crossHair", 26, 51, &UiSkin::crossHair},
        {"crossHair2of3", 30, 80, &UiSkin::crossHair2of3},
        {"crossHair3of3", 10, 110, &UiSkin::crossHair3of3},
        {"crossHairNoDot", 55, 117, &UiSkin::crossHairNoDot},
        {"cursorDelete", 74, 54, &UiSkin::cursorDelete},
        {"cursorBlank", 1, 1, &UiSkin::cursorBlank},
        {"cursorPan", 100, 111, &UiSkin::cursorPan},
        {"cursorHeight", 72, 75, &UiSkin::cursorHeight},
        {"cursorBearing", 97, 52, &UiSkin::cursorBearing},
        {"cursorPitch", 110, 72, &UiSkin::cursorPitch},
        {"cursorTwist", 118, 53, &UiSkin::cursorTwist},
        {"cursorScale", 81, 92, &UiSkin::cursorScale},
        {"cursorClone", 104, 92, &UiSkin::cursorClone},
        {"cursorRedDelete", 78, 109, &UiSkin::cursorRedDelete},
    }};
    return sources;
}

UiSkin::UiSkin() {
    mainPanel = loadPanelSet("mainPanel", false);
    sunk = loadPanelSet("sunk", false);
    radius3 = loadPanelSet("radius3", false);
    radius5 = loadPanelSet("radius5", true);
    radius7 = loadPanelSet("radius7", false);

    for (const CursorSource& source : cursorSources()) {
        // The row {"cursorHand", 119, 6, ...} becomes cursorHand = makeCursor(kCursorAtlas,
        // "cursorHand", 119, 6).
        this->*source.field = makeCursor(kCursorAtlas, source.name, source.hotX, source.hotY);
    }

    loadFont(kTextAtlas, "Arial11Bold_A.fnt", arial11Bold);
    loadFont(kTextAtlas, "Arial7Bold_A.fnt", arial7Bold);
    loadFont(kTextAtlas, "Arial9Bold_A.fnt", arial9Bold);
    loadFont(kCodeAtlas, "Courier8_A.fnt", courier8);
    // Set after the loads so that these widths replace whatever loading left in the fonts;
    // arial11Bold keeps the width it has.
    arial9Bold.spaceWidth = 4;
    arial7Bold.spaceWidth = 3;
    courier8.spaceWidth = 5;
}

// The constructor must not call uiSkin(), directly or through a loader, since re-entering the
// initialisation of a function's static is undefined.
UiSkin& uiSkin() {
    // Built once, kept until the process ends.
    static UiSkin* skin = new UiSkin;
    // The static is a plain pointer, so no destructor runs at exit and pointers into the skin stay
    // valid during shutdown too.
    return *skin;
}
