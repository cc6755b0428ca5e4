// Writes a small seed corpus for every fuzz target with the program's own writers, so that
// fuzzing starts from valid files and mutates them.

#include "gfx/PictureFiles.h"

#include <lodepng.h>
#include <turbojpeg.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

void writeSeed(const std::filesystem::path& folder, const std::string& name, std::uint8_t prefix,
               const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(folder);
    std::ofstream file(folder / name, std::ios::binary);
    file.put(static_cast<char>(prefix));
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> gradient(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            p[1] = static_cast<std::uint8_t>(y * 255 / height);
            p[2] = static_cast<std::uint8_t>((x + y) & 0xFF);
            p[3] = static_cast<std::uint8_t>(255 - x);
        }
    }
    return pixels;
}

std::vector<std::uint8_t> jpeg(const std::vector<std::uint8_t>& rgba, int width, int height,
                               int pixelFormat, int subsampling) {
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> bytes;
    if (tjCompress2(handle, rgba.data(), width, 0, height, pixelFormat, &out, &size, subsampling,
                    80, 0) == 0) {
        bytes.assign(out, out + size);
    }
    tjFree(out);
    tjDestroy(handle);
    return bytes;
}

void pictureSeeds(const std::filesystem::path& folder) {
    const std::vector<std::uint8_t> pixels = gradient(17, 9);
    std::vector<std::uint8_t> png;
    lodepng::encode(png, pixels, 17, 9, LCT_RGBA, 8);
    writeSeed(folder, "rgba.png", 0, png);
    writeSeed(folder, "rgba-padded-flipped.png", 6, png);
    // Three colours: the encoder picks a palette picture on its own.
    std::vector<std::uint8_t> fewColours(8 * 8 * 4, 255);
    for (std::size_t i = 0; i < fewColours.size(); i += 12) {
        fewColours[i] = 0;
    }
    std::vector<std::uint8_t> palette;
    lodepng::encode(palette, fewColours, 8, 8, LCT_RGBA, 8);
    writeSeed(folder, "palette.png", 0, palette);
    writeSeed(folder, "colour.jpg", 1, jpeg(pixels, 17, 9, TJPF_RGBA, TJSAMP_420));
    writeSeed(folder, "grey.jpg", 1, jpeg(pixels, 17, 9, TJPF_RGBA, TJSAMP_GRAY));
}

void assetListSeeds(const std::filesystem::path& folder) {
    const std::string iconList = "home 1 2 46 47\nbackwards 60 2 50 12\nmirror 3 20 3 20\n";
    const std::string fontFile = "13\n65 1 1 8 10 0 2\n66 10 1 16 10 0 2\n36 20 1 24 12 0 1\n";
    writeSeed(folder, "icons.txt", 0, {iconList.begin(), iconList.end()});
    writeSeed(folder, "font.fnt", 1, {fontFile.begin(), fontFile.end()});
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds CORPUS_FOLDER\n");
        return 2;
    }
    const std::filesystem::path corpus = argv[1];
    pictureSeeds(corpus / "picture_decoders");
    assetListSeeds(corpus / "asset_lists");
    return 0;
}
