#pragma once
// A 4000 x 3000 picture like a camera photo (smooth gradients with sensor-like noise, so that it
// compresses like a photo and not like a flat drawing), written once as a JPEG of the quality
// phones use and as a PNG, in a temporary folder removed at exit.

#include <cstddef>
#include <filesystem>
#include <string>

inline constexpr int kPhotoWidth = 4000;
inline constexpr int kPhotoHeight = 3000;

struct PhotoFiles {
    std::filesystem::path folder;
    std::string jpeg; // empty when it could not be written
    std::string png;  // empty when it could not be written
    std::size_t jpegFileBytes = 0;
    std::size_t pngFileBytes = 0;
};

const PhotoFiles& photoFiles();
