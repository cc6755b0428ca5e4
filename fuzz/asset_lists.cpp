// Feeds arbitrary bytes to the readers of the lists that come with the atlases: the icon
// lists and the bitmap fonts' files.

#include "ui/BitmapFont.h"
#include "ui/ImageAtlas.h"
#include "ui/TextRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // An atlas picture of 256 x 128 low-res units, as the checks see it; no texture is needed.
    ImageAtlas atlas;
    atlas.imageWidth = 512;
    atlas.imageHeight = 256;
    atlas.pixelsPerUnit = 2;

    TextRecords list;
    list.parse(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    // The first byte chooses the reader, so one corpus serves both.
    if (data[0] & 1) {
        BitmapFont font;
        font.atlas = &atlas;
        TextRecords::Skipped skipped;
        if (readGlyphRecords(list, font, skipped)) {
            textWidth(font, "The quick brown fox $u jumps \xff");
        }
    } else {
        addIconRecords(list, atlas);
        for (const auto& [name, icon] : atlas.icons) {
            if (icon->width() > 256 || icon->height() > 128) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
