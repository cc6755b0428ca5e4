#include "support/RunQuillory.h"

#include "platform/ChildProcess.h"

#include <fstream>

QuilloryRun runQuilloryScript(const std::filesystem::path& folder, const std::string& script,
                              double fixedDt) {
    const std::filesystem::path scriptFile = folder / "script.txt";
    std::ofstream(scriptFile) << script;
    const ProgramResult result =
        runProgram({QUILLORY_EXECUTABLE, "--base-folder", folder.string(), "--script",
                    scriptFile.string(), "--fixed-dt", std::to_string(fixedDt)});
    return {result.started ? result.exitCode : -1};
}

DecodedPicture loadScreenshot(const std::filesystem::path& path) {
    DecodeResult decoded = decodePng(path.string(), false, false);
    return decoded.picture ? std::move(*decoded.picture) : DecodedPicture{};
}

ScreenshotPixel logicalPixel(const DecodedPicture& shot, int x, int y) {
    const std::size_t offset = (static_cast<std::size_t>(2 * y) * shot.width + 2 * x) * 4;
    if (offset + 3 >= shot.pixels.size()) {
        return {-1, -1, -1};
    }
    return {shot.pixels[offset], shot.pixels[offset + 1], shot.pixels[offset + 2]};
}

std::filesystem::path testOutputFolder(const std::string& folder) {
    const std::filesystem::path path = std::filesystem::path(QUILLORY_TEST_OUTPUT_DIR) / folder;
    std::filesystem::create_directories(path);
    return path;
}
