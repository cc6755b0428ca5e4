/*
 * Runs the program on a script and reads the screenshots it leaves behind. The short form of
 * runQuilloryScript fills in a launch and passes it to the long one, which writes the script,
 * assembles one command line, runs it and collects the standard error. The results of
 * unprivilegedWrapper and temporaryHome fit the wrapper and environment of a launch. The picture
 * helpers then compare screenshots in logical units, each two window pixels wide and high.
 */
#include "support/RunQuillory.h"

#include "platform/ChildProcess.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

QuilloryRun runQuilloryScript(const std::filesystem::path& folder, const std::string& script,
                              double fixedDt) {
    QuilloryLaunch launch;
    launch.baseFolder = folder;
    launch.environment = {"XDG_CONFIG_HOME=" + (folder / "config").string()};
    return runQuilloryScript(folder, script, launch, fixedDt);
}

QuilloryRun runQuilloryScript(const std::filesystem::path& folder, const std::string& script,
                              const QuilloryLaunch& launch, double fixedDt) {
    const std::filesystem::path scriptFile = folder / "script.txt";
    const std::filesystem::path errorFile = folder / "stderr.txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the program starts.
    std::ofstream(scriptFile) << script;
    // No leak check in the child: at its exit the sanitizer's scan of the threads' dynamic TLS
    // sometimes follows a stale entry left by the GL driver and crashes the scan itself (exit
    // 1 with "Tracer caught signal 11"), depending on timing. Leaks are checked in-process by
    // the tests that drive the same screens through AppDriver.
    std::vector<std::string> command = {"/usr/bin/env",
                                        "ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1"};
    // The order matters to env: it takes NAME=value words up to the first other word and runs the
    // rest as the command. The wrapper therefore stands after the variables and before the
    // executable, whose own options follow it.
    command.insert(command.end(), launch.environment.begin(), launch.environment.end());
    command.insert(command.end(), launch.wrapper.begin(), launch.wrapper.end());
    command.push_back(launch.executable.string());
    if (launch.baseFolder) {
        command.insert(command.end(), {"--base-folder", launch.baseFolder->string()});
    }
    command.insert(command.end(), launch.options.begin(), launch.options.end());
    command.insert(command.end(),
                   {"--script", scriptFile.string(), "--fixed-dt", std::to_string(fixedDt)});
    const ProgramResult result = runProgram(command, errorFile);
    // A program that did not start reports -1, whatever exit code the result holds.
    QuilloryRun run{result.started ? result.exitCode : -1, {}};
    std::ostringstream errors;
    errors << std::ifstream(errorFile).rdbuf();
    run.errors = errors.str();
    if (run.exitCode != 0) {
        std::cerr << "quillory exited with " << run.exitCode << "; its standard error:\n"
                  << run.errors << '\n';
    }
    return run;
}

std::optional<std::vector<std::string>> unprivilegedWrapper() {
    if (geteuid() != 0) {
        // An empty wrapper means that the program can be started as it is; it differs from
        // nullopt, which means there is no way.
        return std::vector<std::string>{};
    }
    // User namespaces may be switched off on a system, so a harmless command tries one first.
    const ProgramResult probe = runProgram({"unshare", "-U", "true"});
    if (probe.started && probe.exitCode == 0) {
        return std::vector<std::string>{"unshare", "-U"};
    }
    return std::nullopt;
}

std::vector<std::string> temporaryHome(const std::filesystem::path& root) {
    return {"HOME=" + (root / "home").string(), "XDG_DATA_HOME=" + (root / "data").string(),
            "XDG_CONFIG_HOME=" + (root / "config").string(),
            "XDG_CACHE_HOME=" + (root / "cache").string()};
}

DecodedPicture loadScreenshot(const std::filesystem::path& path) {
    DecodeResult decoded = decodePng(path.string(), false, false);
    // A picture that cannot be decoded comes back empty, and logicalPixel then gives -1 for its
    // pixels.
    return decoded.picture ? std::move(*decoded.picture) : DecodedPicture{};
}

ScreenshotPixel logicalPixel(const DecodedPicture& shot, int x, int y) {
    // Four bytes for each window pixel: unit (3, 1) of a shot 800 wide is window pixel (6, 2), at
    // byte (2 * 800 + 6) * 4 = 6424.
    const std::size_t offset = (static_cast<std::size_t>(2 * y) * shot.width + 2 * x) * 4;
    if (offset + 3 >= shot.pixels.size()) {
        return {-1, -1, -1};
    }
    return {shot.pixels[offset], shot.pixels[offset + 1], shot.pixels[offset + 2]};
}

int changedPixels(const DecodedPicture& a, const DecodedPicture& b, int left, int top, int right,
                  int bottom) {
    int changed = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const ScreenshotPixel p = logicalPixel(a, x, y);
            const ScreenshotPixel q = logicalPixel(b, x, y);
            // Differences of 10, 10 and 10 add up to 30 and do not count; 11, 10 and 10 do. A
            // place beyond the end of both shots reads -1 in each and counts as unchanged.
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30) {
                ++changed;
            }
        }
    }
    return changed;
}

std::filesystem::path testOutputFolder(const std::string& folder) {
    const std::filesystem::path path = std::filesystem::path(QUILLORY_TEST_OUTPUT_DIR) / folder;
    // A folder that is already there is fine; one that cannot be made throws.
    std::filesystem::create_directories(path);
    return path;
}
