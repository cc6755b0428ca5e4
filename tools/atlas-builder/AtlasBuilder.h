#pragma once
// Builds one atlas folder (assets/atlases/N/) into the files the program loads:
// N_light_hi.png, N_light_lo.png, N.txt and the fonts' .fnt files.
//
// Rules:
//   - Pinned pictures go where the manifest says; they may not leave the image or overlap.
//   - The rest are packed largest first (tallest, then widest, then in manifest order) with
//     a gap of kGap low-res pixels around each.
//   - Low-res pixel (0, 0), the hi 2 x 2 block at the origin, is opaque white: plain-colour
//     rectangles sample it. Nothing packed comes near it.
//   - Nothing is written unless the whole atlas builds; the same sources give the same bytes.
//   - Writing the pictures removes the raw caches beside them, which would be stale.

#include "AtlasManifest.h"
#include "AtlasPicture.h"
#include "FontGlyphs.h"

#include <filesystem>
#include <string>
#include <vector>

class AtlasBuilder {
public:
    static constexpr int kGap = 1; // low-res pixels of transparent gap between pictures

    // `fontFolder` holds the Liberation fonts.
    explicit AtlasBuilder(std::filesystem::path fontFolder);

    // Builds the atlas of `atlasFolder` into `outputFolder`. On failure returns false with
    // every problem found in errors().
    bool build(const std::filesystem::path& atlasFolder, const std::filesystem::path& outputFolder);
    const std::vector<std::string>& errors() const { return problems; }

private:
    bool renderPictures(const std::filesystem::path& atlasFolder);
    bool placePictures();
    bool writeFiles(const std::string& atlasName, const std::filesystem::path& outputFolder);
    std::string iconListText() const;
    FontRasterizer* rasterizer(FontFace face);

    std::filesystem::path fontFolder;
    AtlasManifest manifest;
    std::vector<AtlasPicture> pictures; // icons, texts and glyphs
    std::vector<FontGlyphs> fonts;
    std::vector<std::size_t> entryPictures; // per manifest entry: its picture, or npos
    std::unique_ptr<FontRasterizer> sansBold;
    std::unique_ptr<FontRasterizer> mono;
    std::vector<std::string> problems;
};
