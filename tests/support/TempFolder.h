#pragma once
// A fresh folder for one test, removed with everything in it when the test ends.

#include <filesystem>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }
    std::filesystem::path operator/(const std::filesystem::path& child) const {
        return folder / child;
    }

private:
    std::filesystem::path folder;
};
