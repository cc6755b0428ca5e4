/*
 * Makes a uniquely named temporary folder and deletes it again.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillory-test-XXXXXX").string();
    // Replaces the X's in place, so `pattern` then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    folder = pattern;
}

TempFolder::~TempFolder() {
    std::error_code error;
    // The error code keeps the destructor from throwing.
    std::filesystem::remove_all(folder, error);
}
