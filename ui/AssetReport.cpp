/*
 * Prints one line per call; avoiding repeats is left to callers.
 */
#include "ui/AssetReport.h"

#include <cstdio>

void reportAssetProblem(const std::filesystem::path& path, const std::string& problem) {
    std::fprintf(stderr, "quillory: %s: %s\n", path.string().c_str(), problem.c_str());
}
