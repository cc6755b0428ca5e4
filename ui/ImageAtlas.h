#pragma once
// Image atlases: one large picture per atlas plus a list of named rectangles (icons) in it.
// Atlases are loaded on first use, kept for the life of the process, and looked up by name.
//
// Files of an atlas N, in baseFolder()/Icons/N/:
//   N_light_hi.png, N_light_lo.png  the picture at two resolutions (hi is twice lo)
//   N_light_hi.raw, N_light_lo.raw  raw caches of the same, made from the PNG when missing
//   N.txt                           the icon list: name x0 y0 x1 y1 (inclusive corners, lo units)

#include "gfx/GLTexture.h"
#include "ui/GIcon.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ImageAtlas {
public:
    std::map<std::string, std::unique_ptr<GIcon>> icons; // by name, byte-wise order
    std::unique_ptr<GLTexture> texture;                  // the atlas picture on the card
    int imageWidth = 0;                                  // pixels of the loaded image
    int imageHeight = 0;
    int bytesPerPixel = 4;
    std::vector<std::uint8_t> pixels; // the decoded image, top row first, RGBA
};

// The atlas of that name, loading it on first use; null for an empty name. An atlas whose files
// are missing is still cached (it has no icons), so it is reported once.
ImageAtlas* findAtlas(const std::string& name);
// The named icon of an atlas, or null.
GIcon* findIcon(const std::string& atlasName, const std::string& iconName);
// Fills `atlas` from the files whose common prefix is `prefix` (folder + atlas name).
bool loadAtlas(const std::string& prefix, ImageAtlas& atlas);
