#include "ui/Cursor.h"

#include "platform/SystemCursor.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/ScreenMetrics.h"

#include <algorithm>

const Cursor* currentCursor = nullptr;
bool cursorShown = true;

namespace {

// Picture pixels read along one axis of an icon: the first one and the direction.
struct Run {
    int first = 0;
    int step = 1;
    int count = 0;
    bool inside(int limit) const {
        const int last = first + step * (count - 1);
        return std::min(first, last) >= 0 && std::max(first, last) < limit;
    }
};

// The run of an icon's side from `start` to `end` (exclusive, units), k pixels per unit; a
// side written backwards reads backwards from the pixel just before `start`.
Run runOf(int start, int end, int k) {
    if (end < start) {
        return {k * start - 1, -1, k * (start - end)};
    }
    return {k * start, 1, k * (end - start)};
}

} // namespace

bool makeCursorBitmap(const ImageAtlas& atlas, const GIcon& icon, int hotspotX, int hotspotY,
                      CursorBitmap& bitmap) {
    const int k = atlas.pixelsPerUnit;
    const Run columns = runOf(icon.left, icon.right, k);
    const Run rows = runOf(icon.top, icon.bottom, k);
    const bool pixelsPresent =
        atlas.bytesPerPixel == 4 &&
        atlas.pixels.size() >= static_cast<std::size_t>(atlas.imageWidth) * atlas.imageHeight * 4;
    if (columns.count == 0 || rows.count == 0 || !pixelsPresent ||
        !columns.inside(atlas.imageWidth) || !rows.inside(atlas.imageHeight)) {
        return false;
    }

    bitmap.width = (columns.count + 3) / 4 * 4;
    bitmap.height = rows.count;
    bitmap.bgra.assign(static_cast<std::size_t>(bitmap.width) * bitmap.height * 4, 0);
    for (int row = 0; row < rows.count; ++row) {
        const int imageRow = rows.first + rows.step * row;
        // The bitmap's bottom row is the picture's last row.
        std::uint8_t* target =
            bitmap.bgra.data() + static_cast<std::size_t>(rows.count - 1 - row) * bitmap.width * 4;
        for (int column = 0; column < columns.count; ++column) {
            const int imageColumn = columns.first + columns.step * column;
            const std::uint8_t* source =
                atlas.pixels.data() +
                (static_cast<std::size_t>(imageRow) * atlas.imageWidth + imageColumn) * 4;
            target[column * 4] = source[2];
            target[column * 4 + 1] = source[1];
            target[column * 4 + 2] = source[0];
            target[column * 4 + 3] = source[3];
        }
    }
    // A hot spot the system would refuse (off the picture) is kept on its nearest edge.
    bitmap.hotX = std::clamp(columns.step * (hotspotX - columns.first), 0, bitmap.width - 1);
    bitmap.hotY = std::clamp(rows.step * (hotspotY - rows.first), 0, bitmap.height - 1);
    return true;
}

Cursor makeCursor(const std::string& atlasName, const std::string& iconName, int hotX, int hotY) {
    const int k = screenMetrics().pixelDoubling ? 2 : 1;
    Cursor cursor;
    cursor.icon = findIcon(atlasName, iconName);
    cursor.hotspotX = hotX * k;
    cursor.hotspotY = hotY * k;
    ImageAtlas* atlas = findAtlas(atlasName);
    CursorBitmap bitmap;
    if (cursor.icon != nullptr && atlas != nullptr && ensureAtlasPixels(*atlas) &&
        makeCursorBitmap(*atlas, *cursor.icon, cursor.hotspotX, cursor.hotspotY, bitmap)) {
        cursor.handle = createColourCursor(bitmap.bgra.data(), bitmap.width, bitmap.height,
                                           bitmap.hotX, bitmap.hotY);
    }
    return cursor;
}

void applyCursor() {
    if (currentCursor == nullptr) {
        return;
    }
    showSystemPointer(cursorShown);
    if (cursorShown) {
        setSystemCursor(currentCursor->handle);
    }
}
