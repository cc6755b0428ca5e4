#pragma once
// A fresh temporary folder made the program's base folder for one test, with an empty
// Projects/ and RecycleBin/; the previous base folder comes back when the test ends.

#include "support/TempFolder.h"

#include <filesystem>

class TempBaseFolder {
public:
    TempBaseFolder();
    ~TempBaseFolder();
    TempBaseFolder(const TempBaseFolder&) = delete;
    TempBaseFolder& operator=(const TempBaseFolder&) = delete;

    const std::filesystem::path& path() const { return folder.path(); }
    std::filesystem::path projects() const { return folder / "Projects"; }
    std::filesystem::path recycleBin() const { return folder / "RecycleBin"; }
    // Makes the built atlases of the runtime folder this base folder's Icons/. Atlases are
    // cached for the whole test process, so every test that loads one should see the same.
    void useRuntimeIcons() const;

private:
    TempFolder folder;
    std::filesystem::path previous;
};
