/*
 * Builds a temporary base folder, makes it current, and deletes it on destruction.
 */
#include "support/BenchBaseFolder.h"

#include "platform/BaseFolder.h"

#include <cstdlib>
#include <string>

BenchBaseFolder::BenchBaseFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillory-bench-XXXXXX").string();
    // mkdtemp fills in the X characters in place; on failure folder stays empty and the base
    // folder is unchanged.
    if (mkdtemp(pattern.data()) == nullptr) {
        return;
    }
    folder = pattern;
    std::error_code error;
    std::filesystem::create_directory_symlink(std::filesystem::path(QUILLORY_RUNTIME_DIR) / "Icons",
                                              folder / "Icons", error);
    std::filesystem::create_directories(folder / "Projects", error);
    std::filesystem::create_directories(folder / "RecycleBin", error);
    setBaseFolder(folder);
}

BenchBaseFolder::~BenchBaseFolder() {
    std::error_code error;
    if (!folder.empty()) {
        // Icons goes as a link only, leaving its target untouched.
        std::filesystem::remove_all(folder, error);
    }
}
