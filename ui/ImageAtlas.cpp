/*
 * Loads atlases by name, turns their icon lists into GIcons and hands out pointers to both.
 * findAtlas fills a process-wide cache through loadAtlas, which takes the picture first and the
 * icon list second, because records are checked against the picture's size and icons are given its
 * texture. The pixels are dropped after loading, and ensureAtlasPixels reads them back for callers
 * that need them. An atlas whose picture failed keeps an empty prefix, which later calls use to
 * tell it apart.
 */
#include "ui/ImageAtlas.h"

#include "gfx/TexturePixels.h"
#include "platform/BaseFolder.h"
#include "ui/AssetReport.h"
#include "ui/RawImageCache.h"
#include "ui/ScreenMetrics.h"
#include "ui/TextRecords.h"

#include <algorithm>

namespace {

constexpr std::size_t kIconRecordFields = 5; // name x0 y0 x1 y1

// Reads the icon list into the atlas and reports the records it had to skip, together.
void readIconList(const std::filesystem::path& path, ImageAtlas& atlas) {
    TextRecords list;
    std::string error;
    if (!list.read(path, error)) {
        reportAssetProblem(path, error);
        return;
    }
    const TextRecords::Skipped skipped = addIconRecords(list, atlas);
    if (skipped.count > 0) {
        reportAssetProblem(path, std::to_string(skipped.count) +
                                     " malformed icon records skipped, the first on line " +
                                     std::to_string(skipped.firstLine));
    }
}

// Being a function-local static, the cache is built at the first lookup. Nothing here erases
// entries, so the atlas pointers findAtlas returns stay valid while the process runs.
std::map<std::string, std::unique_ptr<ImageAtlas>>& atlasCache() {
    static std::map<std::string, std::unique_ptr<ImageAtlas>> cache;
    return cache;
}

} // namespace

bool ImageAtlas::containsCorners(int x0, int y0, int x1, int y1) const {
    // Corners count in low-res units, so the pixel size is divided first: 512 pixels at 2 per unit
    // are 256 units, and corners 0 to 255 fit. Without a picture there are 0 units and nothing
    // fits.
    const int unitsWide = imageWidth / std::max(pixelsPerUnit, 1);
    const int unitsHigh = imageHeight / std::max(pixelsPerUnit, 1);
    return std::min(x0, x1) >= 0 && std::min(y0, y1) >= 0 && std::max(x0, x1) < unitsWide &&
           std::max(y0, y1) < unitsHigh;
}

TextRecords::Skipped addIconRecords(const TextRecords& list, ImageAtlas& atlas) {
    TextRecords::Skipped skipped;
    for (const TextRecords::Record& record : list.records(kIconRecordFields, 0, skipped)) {
        int corners[4] = {};
        bool usable = true;
        for (int i = 0; i < 4; ++i) {
            // After the first field that fails to parse the rest are not read; the corners left at
            // 0 are never used, since the record is skipped below.
            usable = usable && TextRecords::toInt(record.fields[i + 1], corners[i]);
        }
        if (!usable || !atlas.containsCorners(corners[0], corners[1], corners[2], corners[3])) {
            skipped.add(record.line);
            continue;
        }
        const AtlasRectangle rectangle =
            rectangleFromCorners(corners[0], corners[1], corners[2], corners[3]);
        // The icon is given the bare pointer of the atlas's texture, so the texture must exist
        // before records are added.
        const GIcon icon(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom,
                         atlas.texture.get());
        std::unique_ptr<GIcon>& slot = atlas.icons[std::string(record.fields[0])];
        if (slot) {
            *slot = icon; // the last record wins; pointers handed out stay valid
        } else {
            slot = std::make_unique<GIcon>(icon);
        }
    }
    return skipped;
}

AtlasRectangle rectangleFromCorners(int x0, int y0, int x1, int y1) {
    // Swapped corners move outwards by one, so that the mirrored rectangle covers the same pixels.
    // Corners 5 and 9 give left 5 and right 10; corners 9 and 5 become 10 and 4, giving left 10
    // and right 5.
    if (x1 < x0) {
        --x1;
        ++x0;
    }
    if (y1 < y0) {
        --y1;
        ++y0;
    }
    return {x0, y0, x1 + 1, y1 + 1};
}

namespace {

// The atlas picture of the current resolution, from its raw cache or its PNG.
bool loadAtlasPicture(const std::string& prefix, CachedPicture& picture) {
    const bool high = screenMetrics().pixelDoubling;
    const std::string picturePrefix = prefix + (high ? "_light_hi" : "_light_lo");
    const std::filesystem::path png = picturePrefix + ".png";
    std::string error;
    if (!loadCachedPicture(png, picturePrefix + ".raw", picture, error)) {
        reportAssetProblem(png, error);
        return false;
    }
    return true;
}

} // namespace

void releaseAtlasPixels(ImageAtlas& atlas) {
    atlas.pixels.clear();
    // clear alone keeps the capacity; this asks for the memory itself to be given back.
    atlas.pixels.shrink_to_fit();
}

bool ensureAtlasPixels(ImageAtlas& atlas) {
    // Widened before multiplying, so a large picture does not overflow int. 512 by 256 pixels need
    // 524288 bytes; a size of 0 means no picture was ever loaded.
    const std::size_t size = static_cast<std::size_t>(atlas.imageWidth) * atlas.imageHeight * 4;
    if (size > 0 && atlas.pixels.size() == size) {
        return true;
    }
    CachedPicture picture;
    // The picture read again must match the size recorded at loading, because the icons were
    // checked against that one. If the resolution setting has changed since, the other file's size
    // differs and the call fails, leaving the atlas as it was.
    if (atlas.prefix.empty() || !loadAtlasPicture(atlas.prefix, picture) ||
        picture.width != atlas.imageWidth || picture.height != atlas.imageHeight ||
        picture.pixels.size() != size) {
        return false;
    }
    atlas.pixels = std::move(picture.pixels);
    return true;
}

void uploadAtlasPicture(GLTexture& texture, const char* atlasName) {
    ImageAtlas* atlas = findAtlas(atlasName);
    // The pixels read back here stay in the atlas after the upload, until releaseAtlasPixels is
    // called.
    if (atlas != nullptr && atlas->bytesPerPixel == 4 && ensureAtlasPixels(*atlas)) {
        texture.upload(atlas->imageWidth, atlas->imageHeight, 4, atlas->pixels.data(), false, true,
                       false, false);
        return;
    }
    uploadBlankPaper(texture);
}

bool loadAtlas(const std::string& prefix, ImageAtlas& atlas) {
    const bool high = screenMetrics().pixelDoubling;
    CachedPicture picture;
    // On failure the atlas is left untouched, with its prefix empty and its size 0.
    if (!loadAtlasPicture(prefix, picture)) {
        return false;
    }
    atlas.prefix = prefix;
    atlas.imageWidth = picture.width;
    atlas.imageHeight = picture.height;
    atlas.bytesPerPixel = 4;
    atlas.pixelsPerUnit = high ? 2 : 1;
    atlas.pixels = std::move(picture.pixels);
    // The sides are powers of two, so the pixels need no padding; the texture keeps no copy of
    // its own, the atlas's pixels serve (cursors and starting pictures read them).
    atlas.texture = std::make_unique<GLTexture>();
    atlas.texture->upload(atlas.imageWidth, atlas.imageHeight, atlas.bytesPerPixel,
                          atlas.pixels.data(), true, false, false, false);

    // Read last, since it needs the size, the scale and the texture set above. A missing list is
    // reported but still counts as success, leaving an atlas without icons.
    readIconList(prefix + ".txt", atlas);
    return true;
}

ImageAtlas* findAtlas(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    auto& cache = atlasCache();
    const auto found = cache.find(name);
    if (found != cache.end()) {
        return found->second.get();
    }
    auto atlas = std::make_unique<ImageAtlas>();
    // The name serves as both folder and file prefix. The result is ignored on purpose: an atlas
    // that failed to load is cached too, so later lookups do not try the files again.
    loadAtlas((dataFolder() / "Icons" / name / name).string(), *atlas);
    // The picture lives on the card; the few readers of its pixels ask for them again.
    releaseAtlasPixels(*atlas);
    return cache.emplace(name, std::move(atlas)).first->second.get();
}

GIcon* findIcon(const std::string& atlasName, const std::string& iconName) {
    ImageAtlas* atlas = findAtlas(atlasName);
    if (atlas == nullptr) {
        return nullptr;
    }
    const auto found = atlas->icons.find(iconName);
    if (found != atlas->icons.end()) {
        return found->second.get();
    }
    // Screens look their icons up while they are built, so a name missing from the shipped
    // lists shows up once, at start-up.
    if (!atlas->prefix.empty() && missingIcons().insert(atlasName + "/" + iconName).second) {
        reportAssetProblem(atlas->prefix + ".txt", "has no icon \"" + iconName + "\"");
    }
    return nullptr;
}

std::set<std::string>& missingIcons() {
    static std::set<std::string> names;
    return names;
}
