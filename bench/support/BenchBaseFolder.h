#pragma once
// A base folder of its own for a benchmark run, with the built atlases and fonts and empty
// Projects/ and RecycleBin/, made the program's base folder; removed at the end of the run.

#include <filesystem>

class BenchBaseFolder {
public:
    BenchBaseFolder();
    ~BenchBaseFolder();
    BenchBaseFolder(const BenchBaseFolder&) = delete;
    BenchBaseFolder& operator=(const BenchBaseFolder&) = delete;

    bool ready() const { return !folder.empty(); }

private:
    std::filesystem::path folder;
};
