#pragma once
// The one skin every screen draws with: the five nine-piece frame sets, the 29 cursors and the
// four bitmap fonts. Built by the first uiSkin() call (while the application and its screens
// are constructed) and never freed; screens keep pointers into it.
//
// Index:
//   - frame sets: mainPanel, sunk (around work areas), radius3, radius5 (with a centre),
//     radius7, all from "Marrowby_RGBA"
//   - cursors: one field per cursor, named as its icon in "UI2Desktop_RGBA"; cursorSources()
//     lists them in order with their hot spots
//   - fonts: arial7Bold, arial9Bold, arial11Bold ("Marrowby_RGBA"), courier8 ("Code_RGBA")

#include "ui/BitmapFont.h"
#include "ui/Cursor.h"
#include "ui/PanelPieces.h"

#include <array>

class UiSkin {
public:
    static constexpr int kCursorCount = 29;

    // Where each cursor comes from: its icon in "UI2Desktop_RGBA", its hot spot in that
    // atlas's picture (low-res units) and the field that holds it.
    struct CursorSource {
        const char* name;
        int hotX;
        int hotY;
        Cursor UiSkin::*field;
    };
    static const std::array<CursorSource, kCursorCount>& cursorSources();

    UiSkin();
    UiSkin(const UiSkin&) = delete;
    UiSkin& operator=(const UiSkin&) = delete;

    PanelPieces mainPanel;
    PanelPieces sunk;
    PanelPieces radius3;
    PanelPieces radius5;
    PanelPieces radius7;

    Cursor cursorArrow;
    Cursor cursorHand;
    Cursor cursorCrosshair;
    Cursor cursorHandClenched;
    Cursor cursorUpDown;
    Cursor cursorLeftRight;
    Cursor cursorDownLeftUpRight;
    Cursor cursorUp;
    Cursor cursorDown;
    Cursor cursorFlatten;
    Cursor cursorForefinger;
    Cursor cursorRoad;
    Cursor cursorOffRoad;
    Cursor cursorHourGlass;
    Cursor cursorArrowSelector;
    Cursor crossHair;
    Cursor crossHair2of3;
    Cursor crossHair3of3;
    Cursor crossHairNoDot;
    Cursor cursorDelete;
    Cursor cursorBlank;
    Cursor cursorPan;
    Cursor cursorHeight;
    Cursor cursorBearing;
    Cursor cursorPitch;
    Cursor cursorTwist;
    Cursor cursorScale;
    Cursor cursorClone;
    Cursor cursorRedDelete;

    BitmapFont arial7Bold;
    BitmapFont arial9Bold;
    BitmapFont arial11Bold;
    BitmapFont courier8;
};

// The skin, built on the first call.
UiSkin& uiSkin();
