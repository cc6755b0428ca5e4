#pragma once
// A named picture: a rectangle of an image atlas in low-resolution atlas pixels. A rectangle
// whose right is left of its left (or bottom above its top) draws mirrored.

#include "ui/Colour.h"

class GLTexture;

// Something that can be drawn centred in a rectangle (the thumbnail bar draws these).
class GThumbnail {
public:
    virtual ~GThumbnail() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Draws the picture at its natural size centred in (left, top, right, bottom). `highlight`
    // and `style` are for thumbnails that mark a selection; icons ignore them.
    virtual void drawCentred(int left, int top, int right, int bottom, Colour highlight,
                             Colour colour, int style) const = 0;
};

class GIcon : public GThumbnail {
public:
    GIcon() = default;
    GIcon(int l, int t, int r, int b, GLTexture* tex)
        : left(l), top(t), right(r), bottom(b), texture(tex) {}

    int width() const override { return right > left ? right - left : left - right; }
    int height() const override { return bottom > top ? bottom - top : top - bottom; }
    void drawCentred(int targetLeft, int targetTop, int targetRight, int targetBottom,
                     Colour highlight, Colour colour, int style) const override;

    int left = 0;                 // x in low-resolution atlas pixels
    int top = 0;                  // y in low-resolution atlas pixels
    int right = 0;                // exclusive; smaller than left when mirrored
    int bottom = 0;               // exclusive; smaller than top when mirrored
    GLTexture* texture = nullptr; // the atlas texture, owned by the atlas
};
