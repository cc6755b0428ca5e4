/*
 * Draws a resizable panel from nine atlas icons: corners at their own size, edges stretched
 * between them and a centre stretched over the inside. loadPanelPieces looks the icons up, and
 * both draw calls share one placement. The pieces are borrowed from the atlas cache, not owned.
 */
#include "ui/PanelPieces.h"

#include "gfx/GLTexture.h"
#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"

namespace {

// A missing piece measures 0, so its neighbours reach to the panel's edge instead of leaving a
// gap.
int pieceWidth(const GIcon* piece) {
    return piece != nullptr ? piece->width() : 0;
}
int pieceHeight(const GIcon* piece) {
    return piece != nullptr ? piece->height() : 0;
}

} // namespace

PanelPieces loadPanelPieces(const std::string& atlasName, const std::string& topLeft,
                            const std::string& top, const std::string& topRight,
                            const std::string& left, const std::string& right,
                            const std::string& bottomLeft, const std::string& bottom,
                            const std::string& bottomRight, const std::string& centre) {
    PanelPieces pieces;
    pieces.topLeft = findIcon(atlasName, topLeft);
    pieces.top = findIcon(atlasName, top);
    pieces.topRight = findIcon(atlasName, topRight);
    pieces.left = findIcon(atlasName, left);
    pieces.right = findIcon(atlasName, right);
    pieces.bottomLeft = findIcon(atlasName, bottomLeft);
    pieces.bottom = findIcon(atlasName, bottom);
    pieces.bottomRight = findIcon(atlasName, bottomRight);
    // An empty name means a panel without a centre; looking it up would report a missing icon.
    pieces.centre = centre.empty() ? nullptr : findIcon(atlasName, centre);
    pieces.overhang = 0;
    return pieces;
}

void drawPanelTinted(const PanelPieces& pieces, int left, int top, int right, int bottom,
                     Colour colour) {
    // The overhang pushes the frame outside the given rectangle. With overhang 4, a panel from 10
    // to 110 across is drawn from 6 to 114, and with corners 8 wide its top edge runs from 14 to
    // 106. The enlarged rectangle must have room for two corners each way, or the ends of the
    // edges cross.
    const int l = left - pieces.overhang;
    const int t = top - pieces.overhang;
    const int r = right + pieces.overhang;
    const int b = bottom + pieces.overhang;
    drawIcon(pieces.topLeft, l, t, colour);
    drawIcon(pieces.topRight, r - pieceWidth(pieces.topRight), t, colour);
    drawIconStretched(pieces.top, l + pieceWidth(pieces.topLeft), t,
                      r - pieceWidth(pieces.topRight), t + pieceHeight(pieces.top), colour);
    // The side edges keep their own width and stretch only in height, between the corners above
    // and below them.
    drawIconStretched(pieces.left, l, t + pieceHeight(pieces.topLeft), l + pieceWidth(pieces.left),
                      b - pieceHeight(pieces.bottomLeft), colour);
    drawIconStretched(pieces.right, r - pieceWidth(pieces.right), t + pieceHeight(pieces.topRight),
                      r, b - pieceHeight(pieces.bottomRight), colour);
    drawIcon(pieces.bottomLeft, l, b - pieceHeight(pieces.bottomLeft), colour);
    drawIcon(pieces.bottomRight, r - pieceWidth(pieces.bottomRight),
             b - pieceHeight(pieces.bottomRight), colour);
    drawIconStretched(pieces.bottom, l + pieceWidth(pieces.bottomLeft),
                      b - pieceHeight(pieces.bottom), r - pieceWidth(pieces.bottomRight), b,
                      colour);
    // Bounded by the thickness of the edges, not by the corners, and drawn last: where a corner is
    // larger than the edges beside it, the centre goes over its inner part.
    drawIconStretched(pieces.centre, l + pieceWidth(pieces.left), t + pieceHeight(pieces.top),
                      r - pieceWidth(pieces.right), b - pieceHeight(pieces.bottom), colour);
}

void drawPanel(const PanelPieces& pieces, int left, int top, int right, int bottom) {
    drawPanelTinted(pieces, left, top, right, bottom, kOpaqueWhite);
}
