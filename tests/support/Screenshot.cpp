/*
 * Reads the test window's pixels back and saves them as a PNG file in the test output folder.
 */
#include "support/Screenshot.h"

#include "gfx/PictureFiles.h"
#include "support/GLTestContext.h"

#include <filesystem>

bool saveScreenshot(const std::string& folder, const std::string& name) {
    const std::filesystem::path directory =
        std::filesystem::path(QUILLORY_TEST_OUTPUT_DIR) / folder;
    std::error_code error;
    // A failure here does not throw; it shows when the file cannot be written.
    std::filesystem::create_directories(directory, error);
    int width = 0;
    int height = 0;
    const std::vector<std::uint8_t> pixels = readWindowPixels(width, height);
    return savePng((directory / (name + ".png")).string(), pixels.data(), width, height);
}
