#include "AtlasBuilder.h"

#include "AtlasPacker.h"
#include "SvgDocument.h"
#include "TextPicture.h"

#include <lodepng.h>

#include <algorithm>
#include <fstream>
#include <numeric>

namespace {

constexpr std::size_t kNoPicture = static_cast<std::size_t>(-1);
constexpr const char* kSansBoldFile = "LiberationSans-Bold.ttf";
constexpr const char* kMonoFile = "LiberationMono-Regular.ttf";

std::string sizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

bool writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file.flush());
}

bool writePng(const std::filesystem::path& path, const RgbaImage& image) {
    return lodepng_encode32_file(path.c_str(), image.pixels.data(),
                                 static_cast<unsigned>(image.width),
                                 static_cast<unsigned>(image.height)) == 0;
}

} // namespace

AtlasBuilder::AtlasBuilder(std::filesystem::path fontFolder_)
    : fontFolder(std::move(fontFolder_)) {}

FontRasterizer* AtlasBuilder::rasterizer(FontFace face) {
    std::unique_ptr<FontRasterizer>& slot = face == FontFace::SansBold ? sansBold : mono;
    if (!slot) {
        auto font = std::make_unique<FontRasterizer>();
        std::string error;
        if (!font->open(fontFolder / (face == FontFace::SansBold ? kSansBoldFile : kMonoFile),
                        error)) {
            problems.push_back(error);
            return nullptr;
        }
        slot = std::move(font);
    }
    return slot.get();
}

bool AtlasBuilder::renderPictures(const std::filesystem::path& atlasFolder) {
    const std::size_t problemsBefore = problems.size();
    for (const ManifestEntry& entry : manifest.entries) {
        const std::string where = manifest.where(entry.line) + ": ";
        std::size_t pictureIndex = kNoPicture;
        std::string error;
        if (const auto* icon = std::get_if<IconEntry>(&entry.content)) {
            const std::filesystem::path svgPath = atlasFolder / (icon->name + ".svg");
            SvgDocument svg;
            AtlasPicture picture;
            if (!std::filesystem::is_regular_file(svgPath)) {
                error = "icon '" + icon->name + "': " + svgPath.string() + " is missing";
            } else if (svg.open(svgPath, error) && svg.render(1, picture.low, error) &&
                       svg.render(2, picture.high, error)) {
                picture.name = icon->name;
                picture.width = svg.width;
                picture.height = svg.height;
                picture.pin = icon->pin;
                pictureIndex = pictures.size();
                pictures.push_back(std::move(picture));
            } else {
                error = "icon '" + icon->name + "': " + error;
            }
        } else if (const auto* text = std::get_if<TextEntry>(&entry.content)) {
            AtlasPicture picture;
            if (FontRasterizer* font = rasterizer(FontFace::SansBold)) {
                if (makeTextPicture(*font, *text, picture, error)) {
                    pictureIndex = pictures.size();
                    pictures.push_back(std::move(picture));
                }
            }
        } else if (const auto* fontEntry = std::get_if<FontEntry>(&entry.content)) {
            if (FontRasterizer* font = rasterizer(fontEntry->face)) {
                FontGlyphs glyphs;
                if (glyphs.make(*font, *fontEntry, entry.line, pictures, error)) {
                    fonts.push_back(std::move(glyphs));
                }
            }
        }
        if (!error.empty()) {
            problems.push_back(where + error);
        }
        if (pictureIndex != kNoPicture) {
            pictures[pictureIndex].line = entry.line;
        }
        entryPictures.push_back(pictureIndex);
    }
    return problems.size() == problemsBefore;
}

bool AtlasBuilder::placePictures() {
    const std::size_t problemsBefore = problems.size();
    AtlasPacker packer(manifest.width, manifest.height, kGap);
    // The white origin pixel; pinned pictures may cover it (whole-image pictures do).
    packer.addObstacle({0, 0, 1, 1});

    std::vector<const AtlasPicture*> pinned;
    for (AtlasPicture& picture : pictures) {
        if (!picture.pin) {
            continue;
        }
        picture.x = (*picture.pin)[0];
        picture.y = (*picture.pin)[1];
        const PackRect rect{picture.x, picture.y, picture.x + picture.width,
                            picture.y + picture.height};
        const std::string where = manifest.where(picture.line) + ": '" + picture.name + "' (" +
                                  sizeText(picture.width, picture.height) + ") pinned at " +
                                  std::to_string(picture.x) + " " + std::to_string(picture.y);
        if (rect.left < 0 || rect.top < 0 || rect.right > manifest.width ||
            rect.bottom > manifest.height) {
            problems.push_back(where + " leaves the " + sizeText(manifest.width, manifest.height) +
                               " image");
            continue;
        }
        for (const AtlasPicture* other : pinned) {
            if (rect.left < other->x + other->width && other->x < rect.right &&
                rect.top < other->y + other->height && other->y < rect.bottom) {
                problems.push_back(where + " overlaps '" + other->name + "' (line " +
                                   std::to_string(other->line) + ")");
            }
        }
        pinned.push_back(&picture);
        packer.addObstacle(rect);
    }

    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!pictures[i].pin) {
            order.push_back(i);
        }
    }
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        const AtlasPicture& first = pictures[a];
        const AtlasPicture& second = pictures[b];
        if (first.height != second.height) {
            return first.height > second.height;
        }
        return first.width > second.width;
    });
    int unplaced = 0;
    for (const std::size_t index : order) {
        AtlasPicture& picture = pictures[index];
        const std::optional<PackRect> place = packer.pack(picture.width, picture.height);
        if (place) {
            picture.x = place->left;
            picture.y = place->top;
        } else if (unplaced++ == 0) {
            problems.push_back(manifest.where(picture.line) + ": no room left for '" +
                               picture.name + "' (" + sizeText(picture.width, picture.height) +
                               ") in the " + sizeText(manifest.width, manifest.height) + " atlas");
        }
    }
    if (unplaced > 1) {
        problems.push_back(manifest.path.string() + ": " + std::to_string(unplaced - 1) +
                           " more pictures do not fit either; make the atlas larger");
    }
    return problems.size() == problemsBefore;
}

std::string AtlasBuilder::iconListText() const {
    std::string text;
    for (std::size_t i = 0; i < manifest.entries.size(); ++i) {
        const ManifestEntry& entry = manifest.entries[i];
        const AtlasPicture* picture = nullptr;
        std::string name;
        bool mirrorX = false;
        bool mirrorY = false;
        if (const auto* mirror = std::get_if<MirrorEntry>(&entry.content)) {
            for (std::size_t j = 0; j < manifest.entries.size(); ++j) {
                if (entryPictures[j] != kNoPicture &&
                    pictures[entryPictures[j]].name == mirror->source) {
                    picture = &pictures[entryPictures[j]];
                }
            }
            name = mirror->name;
            mirrorX = mirror->mirrorX;
            mirrorY = mirror->mirrorY;
        } else if (entryPictures[i] != kNoPicture) {
            picture = &pictures[entryPictures[i]];
            name = picture->name;
        }
        if (picture == nullptr) {
            continue;
        }
        // Inclusive corners; a mirrored record names them the other way round.
        int x0 = picture->x;
        int y0 = picture->y;
        int x1 = picture->x + picture->width - 1;
        int y1 = picture->y + picture->height - 1;
        if (mirrorX) {
            std::swap(x0, x1);
        }
        if (mirrorY) {
            std::swap(y0, y1);
        }
        text += name + " " + std::to_string(x0) + " " + std::to_string(y0) + " " +
                std::to_string(x1) + " " + std::to_string(y1) + "\n";
    }
    return text;
}

bool AtlasBuilder::writeFiles(const std::string& atlasName,
                              const std::filesystem::path& outputFolder) {
    RgbaImage low(manifest.width, manifest.height);
    RgbaImage high(manifest.width * 2, manifest.height * 2);
    for (const AtlasPicture& picture : pictures) {
        picture.low.copyInto(low, picture.x, picture.y);
        picture.high.copyInto(high, picture.x * 2, picture.y * 2);
    }
    for (std::uint8_t* pixel : {low.pixel(0, 0), high.pixel(0, 0), high.pixel(1, 0),
                                high.pixel(0, 1), high.pixel(1, 1)}) {
        std::fill_n(pixel, 4, std::uint8_t{255});
    }

    std::error_code error;
    std::filesystem::create_directories(outputFolder, error);
    const std::filesystem::path prefix = outputFolder / atlasName;
    const auto failed = [&](const std::filesystem::path& path) {
        problems.push_back(path.string() + ": cannot be written");
        return false;
    };
    for (const char* resolution : {"_light_hi", "_light_lo"}) {
        const std::filesystem::path png = prefix.string() + resolution + ".png";
        if (!writePng(png, resolution[7] == 'h' ? high : low)) {
            return failed(png);
        }
        // The program's raw cache of the old picture would be stale now.
        std::filesystem::remove(prefix.string() + resolution + ".raw", error);
    }
    const std::filesystem::path iconList = prefix.string() + ".txt";
    if (!writeText(iconList, iconListText())) {
        return failed(iconList);
    }
    for (const FontGlyphs& font : fonts) {
        const std::filesystem::path fontFile = outputFolder / font.fileName;
        if (!writeText(fontFile, font.fileText(pictures))) {
            return failed(fontFile);
        }
    }
    return true;
}

bool AtlasBuilder::build(const std::filesystem::path& atlasFolder,
                         const std::filesystem::path& outputFolder) {
    std::filesystem::path folder = atlasFolder.lexically_normal();
    if (folder.filename().empty()) {
        folder = folder.parent_path();
    }
    if (!manifest.read(folder / "manifest.txt", problems)) {
        return false;
    }
    return renderPictures(folder) && placePictures() &&
           writeFiles(folder.filename().string(), outputFolder);
}
