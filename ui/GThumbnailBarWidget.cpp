/*
 * Keeps a strip of pictures in parallel per-item arrays, places it, finds items by position and
 * draws it. addItem grows the arrays together, layout turns picture widths into offsets, and
 * itemRect turns offsets into the rectangles that draw and the side-by-side hit test use. An added
 * item has offset 0 until the next layout, so layout has to follow the last addItem.
 */
#include "ui/GThumbnailBarWidget.h"

#include "ui/Drawing.h"
#include "ui/GIcon.h"

#include <algorithm>

namespace {
constexpr int kFadedTransparency = 192;
}

void GThumbnailBarWidget::addItem(const GThumbnail* item, Colour colour, Colour highlight) {
    items.push_back(item);
    itemColours.push_back(colour);
    highlightColours.push_back(highlight);
    highlighted.push_back(false);
    offsets.push_back(0);
    marks.push_back(Plain);
    itemCount = static_cast<int>(items.size());
}

void GThumbnailBarWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    int sum = 0;
    // An owner may set itemCount lower to place fewer items; those beyond it keep their old
    // offsets. A null item still takes up the spacing.
    const int count = std::min(itemCount, static_cast<int>(items.size()));
    for (int i = 0; i < count; ++i) {
        offsets[i] = sum;
        sum += (items[i] != nullptr ? items[i]->width() : 0) + spacing;
    }
}

// The index must name an existing item. Side by side, the rectangle includes the gap after the
// picture. Stacked, the height plus one is shared out: height 99 with 4 items gives bands starting
// at 0, 25, 50 and 75, the last ending at 100.
ViewportRect GThumbnailBarWidget::itemRect(int index) const {
    if (horizontal) {
        const int itemLeft = left + offsets[index];
        const int itemWidth = items[index] != nullptr ? items[index]->width() : 0;
        return {itemLeft, top, itemLeft + itemWidth + spacing, bottom};
    }
    const int n = static_cast<int>(items.size());
    const int h = bottom - top;
    return {left, top + index * (h + 1) / n, right, top + (index + 1) * (h + 1) / n};
}

int GThumbnailBarWidget::itemAt(int x, int y) const {
    const int n = static_cast<int>(items.size());
    if (n == 0) {
        return 0;
    }
    int found = 0;
    if (horizontal) {
        // -1 means no candidate yet. Distances run to the centres of the rectangles, so the
        // nearest item need not contain the point: with rectangles 0 to 38 and 38 to 96 the
        // centres are 19 and 67, and x = 41 finds the first. On a tie the earlier item stays.
        long long nearest = -1;
        for (int i = 0; i < n; ++i) {
            const ViewportRect r = itemRect(i);
            const long long dx = (r.left + r.right) / 2 - x;
            const long long dy = (r.top + r.bottom) / 2 - y;
            const long long distance = dx * dx + dy * dy;
            if (nearest < 0 || distance < nearest) {
                nearest = distance;
                found = i;
            }
        }
    } else if (bottom > top) {
        found = n * (y - top) / (bottom - top);
    }
    return std::clamp(found, 0, n - 1);
}

void GThumbnailBarWidget::select(int index) {
    clearMarks();
    // An index outside the items is stored as it is but marks nothing.
    selected = index;
    if (index >= 0 && index < static_cast<int>(marks.size())) {
        marks[index] = Selected;
    }
}

void GThumbnailBarWidget::clearMarks() {
    std::fill(marks.begin(), marks.end(), Plain);
}

void GThumbnailBarWidget::draw(float) {
    // A picture may draw into a viewport of its own; the bar's surroundings get theirs back.
    const ViewportRect surrounding = quadBatch().viewport;
    const int n = static_cast<int>(items.size());
    for (int i = 0; i < n; ++i) {
        if (items[i] == nullptr) {
            continue;
        }
        const ViewportRect r = itemRect(i);
        const Colour highlight = highlighted[i] ? highlightColours[i] : Colour{0, 0, 0, 0};
        Colour colour = itemColours[i];
        if (markSelectedInOrange && marks[i] == Selected) {
            colour = kAccentOrange;
        }
        if (marks[i] == Faded) {
            colour.transparency = kFadedTransparency;
        }
        items[i]->drawCentred(r.left, r.top, r.right, r.bottom, highlight, colour, style);
        flushBatch();
    }
    setViewport(surrounding);
    if (drawSeparators) {
        for (int i = 1; i < n; ++i) {
            const ViewportRect r = itemRect(i);
            drawRectangle(r.left, r.top, r.left + 1, r.bottom, kOpaqueBlack);
        }
    }
}
