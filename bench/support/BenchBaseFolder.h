#pragma once
// A base folder of the benchmark's own, with the built atlases and fonts linked in and empty
// Projects/ and RecycleBin/ folders; it becomes the base folder and is removed at the end.

#include <filesystem>

class BenchBaseFolder {
public:
    BenchBaseFolder();
    ~BenchBaseFolder();
    BenchBaseFolder(const BenchBaseFolder&) = delete;
    BenchBaseFolder& operator=(const BenchBaseFolder&) = delete;

    bool ready() const { return !folder.empty(); }
    const std::filesystem::path& path() const { return folder; }

private:
    std::filesystem::path folder;
};
