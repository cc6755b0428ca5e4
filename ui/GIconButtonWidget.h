#pragma once
// The one reusable control: a rectangle that shows one of five icons (or a text) according to a
// state its owner sets. Owners hit-test it with containsPoint in their own pointer handling and
// set the state every frame; by convention 0 is normal and 3 is "the mouse is over it", and
// owners use 1, 2 and 4 for their own marks (a selected tab, for example).

#include "ui/Colour.h"
#include "ui/GWidget.h"

#include <string>

class BitmapFont;
class GIcon;

class GIconButtonWidget : public GWidget {
public:
    static constexpr int kStateCount = 5;
    static constexpr int kStateNormal = 0;
    static constexpr int kStateHover = 3;

    enum HorizontalAlign { AlignLeft = 0, AlignCentre = 1, AlignRight = 2 };
    enum VerticalAlign { AlignTop = 0, AlignMiddle = 1, AlignBottom = 3 };

    void draw(float elapsed) override;

    // The icon and its colour for each of the five states.
    void setIcons(const GIcon* icon0, Colour colour0, const GIcon* icon1, Colour colour1,
                  const GIcon* icon2, Colour colour2, const GIcon* icon3, Colour colour3,
                  const GIcon* icon4, Colour colour4);
    // One picture for every state, in opaque white.
    void setIcon(const GIcon* icon);
    // The hover state while the point (the mouse) lies in the button, else the normal state.
    void showHover(float x, float y);

    const GIcon* icons[kStateCount] = {};  // the icon of each state
    Colour iconColours[kStateCount];       // the icon's colour in each state
    Colour backgroundColours[kStateCount]; // the fill of the rectangle in each state
    bool fillBackground = false;           // fill the rectangle before the icon
    int state = kStateNormal;              // selects the per-state values, 0..4
    int horizontalAlign = AlignCentre;     // other values place the icon at left
    int verticalAlign = AlignMiddle;       // other values place the icon at top
    bool shrinkToFit = false; // an icon larger than the rectangle is drawn smaller to fit it,
                              // keeping its proportions, smoothly filtered
    std::string text;         // label drawn instead of the icon
    bool showText = false;
    const BitmapFont* font = nullptr; // font of the label
};
