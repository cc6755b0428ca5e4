#pragma once
// Small atlases written by the tests into a base folder (Icons/<name>/), with pictures whose
// every low-res pixel has its own colour, so a test can tell exactly which pixel it sees.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

// The colour of low-res pixel (x, y) of a test atlas: red x, green y, blue 90, opaque. Each
// 2 x 2 block of the hi picture has the colour of its low-res pixel.
std::array<std::uint8_t, 4> testAtlasColour(int x, int y);

// Writes <name>_light_hi.png (2 width x 2 height), <name>_light_lo.png and <name>.txt holding
// `iconList` into baseFolder/Icons/<name>/. Returns the atlas folder.
std::filesystem::path writeTestAtlas(const std::filesystem::path& baseFolder,
                                     const std::string& name, int width, int height,
                                     const std::string& iconList);

// The whole contents of a file.
std::string readFileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, const std::string& bytes);
