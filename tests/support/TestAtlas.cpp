/*
 * Writes small atlases whose pixels tell their own position, and reads and writes whole files as
 * bytes. Both pictures of an atlas take their colours from testAtlasColour, so a test can work out
 * the expected pixel with the same function.
 */
#include "support/TestAtlas.h"

#include "gfx/PictureFiles.h"

#include <fstream>
#include <sstream>
#include <vector>

std::array<std::uint8_t, 4> testAtlasColour(int x, int y) {
    // Coordinates are cut to 8 bits, so colours repeat from 256 pixels on.
    return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90, 255};
}

std::filesystem::path writeTestAtlas(const std::filesystem::path& baseFolder,
                                     const std::string& name, int width, int height,
                                     const std::string& iconList) {
    const std::filesystem::path folder = baseFolder / "Icons" / name;
    std::filesystem::create_directories(folder);
    for (const int scale : {1, 2}) {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < height * scale; ++y) {
            for (int x = 0; x < width * scale; ++x) {
                // At scale 2 the columns 6 and 7 both divide down to low-res column 3.
                const auto colour = testAtlasColour(x / scale, y / scale);
                pixels.insert(pixels.end(), colour.begin(), colour.end());
            }
        }
        const std::string suffix = scale == 2 ? "_light_hi.png" : "_light_lo.png";
        savePng((folder / (name + suffix)).string(), pixels.data(), width * scale, height * scale);
    }
    writeFileBytes(folder / (name + ".txt"), iconList);
    return folder;
}

std::string readFileBytes(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void writeFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    // Binary mode keeps the bytes as given, and any earlier contents are replaced.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}
