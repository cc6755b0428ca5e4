// What a competition entry of the largest track costs (tests/support/LargestPackedTrack: a
// 4096 x 4096 drawing, every building, several vehicles; about 4096 x 4300 pixels packed):
//   - writing its packed picture with the program's writer (the picture read back from the
//     card, the stream and the pictures laid out, the PNG compressed with libdeflate), and
//     reading it back with the program's reader (the PNG decoded, every record checked and
//     copied out);
//   - side by side, LodePNG's default encoder and decoder on the same pixels.
// file_MB is the size of the file each encoder writes; the writer also reports
// size_vs_lodepng, its file over LodePNG's. Goals: writing under 0.5 s, reading under 0.4 s,
// a file at most 1.2 times LodePNG's.

#include "gfx/PictureFiles.h"
#include "support/BenchBaseFolder.h"
#include "support/BenchWindow.h"
#include "support/LargestPackedTrack.h"
#include "track/GMapProject.h"
#include "track/PackedTrack.h"

#include <benchmark/benchmark.h>
#include <lodepng.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kMegabyte = 1024.0 * 1024.0;

// The track, its packed picture as the program writes it, and the same pixels as LodePNG
// writes them; made once for the whole run.
struct PackedFiles {
    BenchBaseFolder base;
    ProjectLists lists;
    std::unique_ptr<LargestPackedTrack> made;
    fs::path packed;                  // written by the program
    fs::path packedByLodePng;         // the same pixels, written by LodePNG's defaults
    std::vector<std::uint8_t> pixels; // the packed picture's pixels, top row first, as stored
    int width = 0;
    int height = 0;
    double programMegabytes = 0;
    double lodePngMegabytes = 0;

    bool ready() const { return lodePngMegabytes > 0; }
};

PackedFiles& packedFiles() {
    static PackedFiles files;
    if (files.made != nullptr || !files.base.ready() || !openBenchWindow()) {
        return files;
    }
    files.made = std::make_unique<LargestPackedTrack>(files.lists);
    files.packed = files.base.path() / "entry.png";
    files.packedByLodePng = files.base.path() / "entry-lodepng.png";
    if (!files.made->track.writePackedPicture(files.packed)) {
        return files;
    }
    DecodeResult decoded = decodePng(files.packed.string(), false, false);
    if (!decoded.picture) {
        return files;
    }
    files.width = decoded.picture->width;
    files.height = decoded.picture->height;
    files.pixels = std::move(decoded.picture->pixels);
    if (lodepng::encode(files.packedByLodePng.string(), files.pixels,
                        static_cast<unsigned>(files.width),
                        static_cast<unsigned>(files.height)) != 0) {
        return files;
    }
    files.programMegabytes = static_cast<double>(fs::file_size(files.packed)) / kMegabyte;
    files.lodePngMegabytes = static_cast<double>(fs::file_size(files.packedByLodePng)) / kMegabyte;
    return files;
}

bool skipUnlessReady(benchmark::State& state, const PackedFiles& files) {
    if (!files.ready()) {
        state.SkipWithError("no GL window or base folder, or the packed picture was not written");
        return true;
    }
    return false;
}

void BM_WritePackedTrack(benchmark::State& state) {
    PackedFiles& files = packedFiles();
    if (skipUnlessReady(state, files)) {
        return;
    }
    for (auto _ : state) {
        if (!files.made->track.writePackedPicture(files.packed)) {
            state.SkipWithError("the packed picture was not written");
            return;
        }
    }
    const double megabytes = static_cast<double>(fs::file_size(files.packed)) / kMegabyte;
    state.counters["file_MB"] = megabytes;
    state.counters["size_vs_lodepng"] = megabytes / files.lodePngMegabytes;
    state.counters["width"] = files.width;
    state.counters["height"] = files.height;
}

void BM_ReadPackedTrack(benchmark::State& state) {
    PackedFiles& files = packedFiles();
    if (skipUnlessReady(state, files)) {
        return;
    }
    const GMapProject& track = files.made->track;
    for (auto _ : state) {
        const DecodeResult decoded = decodePicture(files.packed.string());
        PackedTrack contents(track);
        if (!decoded.picture || !track.parsePackedPicture(*decoded.picture, contents)) {
            state.SkipWithError("the packed picture did not read back");
            return;
        }
        benchmark::DoNotOptimize(contents.picture.pixels.data());
    }
    state.counters["file_MB"] = files.programMegabytes;
}

void BM_EncodeWithLodePng(benchmark::State& state) {
    PackedFiles& files = packedFiles();
    if (skipUnlessReady(state, files)) {
        return;
    }
    for (auto _ : state) {
        if (lodepng::encode(files.packedByLodePng.string(), files.pixels,
                            static_cast<unsigned>(files.width),
                            static_cast<unsigned>(files.height)) != 0) {
            state.SkipWithError("LodePNG could not write the picture");
            return;
        }
    }
    state.counters["file_MB"] = files.lodePngMegabytes;
}

void BM_DecodeWithLodePng(benchmark::State& state) {
    PackedFiles& files = packedFiles();
    if (skipUnlessReady(state, files)) {
        return;
    }
    for (auto _ : state) {
        std::vector<std::uint8_t> pixels;
        unsigned width = 0;
        unsigned height = 0;
        if (lodepng::decode(pixels, width, height, files.packed.string()) != 0) {
            state.SkipWithError("LodePNG could not read the picture");
            return;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["file_MB"] = files.programMegabytes;
}

} // namespace

BENCHMARK(BM_WritePackedTrack)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadPackedTrack)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeWithLodePng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeWithLodePng)->Unit(benchmark::kMillisecond)->UseRealTime();
