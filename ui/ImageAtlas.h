#pragma once
// Image atlases: one large picture per atlas plus a list of named rectangles (icons) in it.
// Atlases are loaded on first use, kept for the life of the process, and looked up by name.
//
// Files of an atlas N, in dataFolder()/Icons/N/:
//   N_light_hi.png, N_light_lo.png  the picture at two resolutions (hi is twice lo)
//   N_light_hi.raw, N_light_lo.raw  raw caches of the same, made from the PNG when missing
//   N.txt                           the icon list: name x0 y0 x1 y1 (inclusive corners, lo units)
//
// Rules:
//   - Under pixel doubling the hi files are used, otherwise the lo files.
//   - A record written right-to-left (x1 < x0) or bottom-to-top gives an icon that draws
//     mirrored; a later record with the same name replaces an earlier one.
//   - Missing or malformed files are reported once on standard error with their path and the
//     atlas carries on without them: no picture means no icons; a record with a field that is
//     not a number, a negative corner or a corner outside the picture is skipped.

#include "gfx/GLTexture.h"
#include "ui/GIcon.h"
#include "ui/TextRecords.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class ImageAtlas {
public:
    // True when the inclusive corners (low-res units, either order) lie inside the picture.
    bool containsCorners(int x0, int y0, int x1, int y1) const;

    std::map<std::string, std::unique_ptr<GIcon>> icons; // by name, byte-wise order
    std::unique_ptr<GLTexture> texture; // the atlas picture on the card; `pixels` below is
                                        // the one copy kept in memory, not the texture's
    int imageWidth = 0;                 // pixels of the loaded image
    int imageHeight = 0;
    int bytesPerPixel = 4;
    std::vector<std::uint8_t> pixels; // the decoded image, top row first, RGBA; atlases in
                                      // the cache keep it only after ensureAtlasPixels
    std::string prefix;               // folder + name of the atlas files
    int pixelsPerUnit = 1;            // image pixels per low-res unit: 2 for the hi picture
};

// An icon's or glyph's rectangle from a record's inclusive corners: right and bottom become
// exclusive, and corners given the other way round make a mirrored rectangle covering the
// same pixels.
struct AtlasRectangle {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
AtlasRectangle rectangleFromCorners(int x0, int y0, int x1, int y1);

// The atlas of that name, loading it on first use; null for an empty name. An atlas whose files
// are missing is still cached (it has no icons), so it is reported once.
ImageAtlas* findAtlas(const std::string& name);
// Makes sure `pixels` holds the picture (reading it again from the files when it was
// released); false when it cannot be had.
bool ensureAtlasPixels(ImageAtlas& atlas);
// Drops the memory copy of the picture; the texture keeps showing it.
void releaseAtlasPixels(ImageAtlas& atlas);
// Makes the whole picture of an atlas the texture's picture and uploads it; a blank white page
// when the atlas picture is missing, so a new project always has paper.
void uploadAtlasPicture(GLTexture& texture, const char* atlasName);
// The named icon of an atlas, or null; a name the atlas's list lacks is reported once.
GIcon* findIcon(const std::string& atlasName, const std::string& iconName);
// The names asked for and not found, as "atlas/icon".
std::set<std::string>& missingIcons();
// Adds the records of an icon list to an atlas whose picture is loaded (records are checked
// against it); returns what had to be skipped.
TextRecords::Skipped addIconRecords(const TextRecords& list, ImageAtlas& atlas);
// Fills `atlas` from the files whose common prefix is `prefix` (folder + atlas name). Returns
// false, after reporting it, when the picture could not be loaded.
bool loadAtlas(const std::string& prefix, ImageAtlas& atlas);
