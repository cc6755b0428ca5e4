#pragma once
// A row (or column) of pictures used as a tab bar or a picker. Passive: the owner hit-tests it
// with itemAt, marks the chosen item with select, and sets highlights and colours.

#include "ui/Colour.h"
#include "ui/GWidget.h"
#include "ui/QuadBatch.h"

#include <vector>

class GThumbnail;

class GThumbnailBarWidget : public GWidget {
public:
    enum Mark { Plain = 0, Selected = 1, Faded = 2 };

    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;

    // Appends an item with its colour and highlight colour.
    void addItem(const GThumbnail* item, Colour colour = kOpaqueWhite,
                 Colour highlight = {0, 0, 0, 0});
    ViewportRect itemRect(int index) const;
    // The item nearest to the point (side by side) or the band it lies in (stacked), clamped
    // to the items; 0 when there are none.
    int itemAt(int x, int y) const;
    // Clears every mark, then marks item `index` as selected; -1 selects none.
    void select(int index);
    void clearMarks();

    std::vector<const GThumbnail*> items; // the pictures, owned by their atlases
    std::vector<Colour> highlightColours; // per item, used while its highlight bit is set
    std::vector<Colour> itemColours;      // per item
    std::vector<bool> highlighted;        // per item
    std::vector<int> offsets;             // per item: x relative to left (side by side)
    std::vector<int> marks;               // per item: Plain, Selected or Faded
    bool horizontal = true;               // side by side at their widths, or stacked
    int style = 0;                        // passed on to the pictures' drawCentred
    int itemCount = 0;                    // the items layout places
    bool drawSeparators = false;          // one-unit black lines between items
    int selected = 0;                     // the selected item, -1 for none
    bool markSelectedInOrange = false;    // draw the selected item in the accent orange
    int spacing = 18;                     // gap after each item (side by side)
};
