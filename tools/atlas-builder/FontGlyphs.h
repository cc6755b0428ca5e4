#pragma once
// A bitmap font built into an atlas: one picture per character code 33..126, each drawn at
// both resolutions from the same face, and the font file (.fnt) that lists where they landed.
//
// Rules:
//   - A glyph's rectangle is as wide as its advance, so glyphs drawn edge to edge are spaced
//     as the face spaces them; ink beyond the advance is cut off.
//   - Its height is the rows that hold ink at either resolution; the offset y places those
//     rows below the top of the line. The offset x is always 0.
//   - The .fnt file is the line height, then "code x0 y0 x1 y1 offsetX offsetY" per glyph
//     with inclusive corners in low-res pixels.

#include "AtlasManifest.h"
#include "AtlasPicture.h"
#include "FontRasterizer.h"

#include <string>
#include <vector>

class FontGlyphs {
public:
    static constexpr unsigned kFirstCode = 33;
    static constexpr unsigned kLastCode = 126;

    // Renders the glyphs of `entry` and appends their pictures to `pictures`.
    bool make(FontRasterizer& font, const FontEntry& entry, int line,
              std::vector<AtlasPicture>& pictures, std::string& error);
    // The font file's text once the pictures are placed.
    std::string fileText(const std::vector<AtlasPicture>& pictures) const;

    std::string fileName; // written beside the atlas
    int lineHeight = 0;   // low-res pixels
    struct Glyph {
        unsigned code = 0;
        int offsetY = 0;              // low-res pixels below the top of the line
        std::size_t pictureIndex = 0; // into the builder's pictures
    };
    std::vector<Glyph> glyphs;
};
