#pragma once
// Nine-piece frames: four corners drawn at their natural size, four edges stretched along the
// sides and an optional centre stretched over the inside. A frame lies inside the rectangle it
// is drawn for (no set of the program has an overhang); the content area is what remains
// inside the edges.
//
// Rules:
//   - A rectangle narrower (or lower) than its two corners makes the edge between them run
//     backwards, which draws it mirrored; nothing guards against it.
//   - A piece the atlas does not have is left out; the others still draw.

#include "ui/Colour.h"

#include <string>

class GIcon;

struct PanelPieces {
    GIcon* topLeft = nullptr;
    GIcon* top = nullptr;
    GIcon* topRight = nullptr;
    GIcon* bottomLeft = nullptr;
    GIcon* bottom = nullptr;
    GIcon* bottomRight = nullptr;
    GIcon* left = nullptr;
    GIcon* right = nullptr;
    GIcon* centre = nullptr; // none for most sets: the inside is left untouched
    int overhang = 0;        // logical units the frame reaches outside its rectangle
};

// The pieces of one set from an atlas; an empty centre name gives no centre.
PanelPieces loadPanelPieces(const std::string& atlasName, const std::string& topLeft,
                            const std::string& top, const std::string& topRight,
                            const std::string& left, const std::string& right,
                            const std::string& bottomLeft, const std::string& bottom,
                            const std::string& bottomRight, const std::string& centre);
// Draws the frame over (left, top, right, bottom) in opaque white.
void drawPanel(const PanelPieces& pieces, int left, int top, int right, int bottom);
// The same with every piece in `colour`.
void drawPanelTinted(const PanelPieces& pieces, int left, int top, int right, int bottom,
                     Colour colour);
