// What loading a picture as a track's picture costs, end to end through the picture page:
// decoding, placing it on its square, giving it to the card, the thumbnail, and writing the
// picture, thumbnail and track files.
//   - A 4000 x 3000 camera photo (JPEG), side by side with the PNG compressor the program used
//     before (LodePNG's own) and the one it uses now (libdeflate): the time, and picture_MB,
//     the size of the landscape.png written.
//   - Decompression bombs: a PNG of 8192 x 8192 pixels of one colour (8 and 16 bits a channel,
//     a few hundred kilobytes), which sits at the limit and is accepted, and one of
//     16384 x 4096, which is refused.
// Every case reports process_cpu_ms, the CPU the import took on all threads (the software
// renderer works on threads of its own), peak_MB, the most resident memory the import added
// to the process, and peak_per_rgba, that peak over the RGBA size of the track's new picture (64
// MiB for the photo, 256 MiB for the accepted bombs). The software renderer keeps its own copy of
// every texture with its mipmaps (4/3 of the picture) in the process, so it is counted here too.

#include "app/GApplication.h"
#include "gfx/PictureFiles.h"
#include "platform/BaseFolder.h"
#include "platform/Folders.h"
#include "projects/ProjectFolders.h"
#include "support/BenchBaseFolder.h"
#include "support/BenchWindow.h"
#include "support/PeakMemory.h"
#include "support/PhotoFiles.h"
#include "support/ProcessCpuTime.h"
#include "track/GMapProject.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <spng.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

// The application over a base folder of its own, built once for the whole run.
GApplication* application() {
    static BenchBaseFolder base;
    static std::unique_ptr<GApplication> app;
    if (app == nullptr && base.ready() && openBenchWindow()) {
        app = std::make_unique<GApplication>();
        app->layout(0, 0, 2 * kBenchLogicalWidth, 2 * kBenchLogicalHeight);
    }
    return app.get();
}

// A PNG of one colour, written row by row: every row the same, so it compresses about a
// thousand to one.
std::string writeOneColourPng(const std::string& name, int width, int height, int bitDepth) {
    const std::filesystem::path path = photoFiles().folder / name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    spng_ctx* png = spng_ctx_new(SPNG_CTX_ENCODER);
    bool written = file != nullptr && png != nullptr;
    if (written) {
        spng_ihdr header{};
        header.width = static_cast<std::uint32_t>(width);
        header.height = static_cast<std::uint32_t>(height);
        header.bit_depth = static_cast<std::uint8_t>(bitDepth);
        header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
        std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4 * bitDepth / 8, 0x9c);
        int code = spng_set_png_file(png, file) | spng_set_ihdr(png, &header) |
                   spng_set_option(png, SPNG_IMG_COMPRESSION_LEVEL, 9) |
                   spng_encode_image(png, nullptr, 0, SPNG_FMT_PNG,
                                     SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
        while (code == 0) {
            code = spng_encode_row(png, row.data(), row.size());
        }
        written = code == SPNG_EOI;
    }
    spng_ctx_free(png);
    if (file != nullptr) {
        written = std::fclose(file) == 0 && written;
    }
    return written ? path.string() : std::string();
}

const std::string& bomb(int width, int height, int bitDepth) {
    static std::vector<std::pair<std::string, std::string>> written;
    const std::string name = std::to_string(width) + "x" + std::to_string(height) + "-" +
                             std::to_string(bitDepth) + ".png";
    for (const auto& [made, path] : written) {
        if (made == name) {
            return path;
        }
    }
    written.emplace_back(name, writeOneColourPng(name, width, height, bitDepth));
    return written.back().second;
}

// Imports `picture` into a new track each iteration; `accepted` is what the page should say.
void importBenchmark(benchmark::State& state, const std::string& picture, bool accepted) {
    GApplication* app = application();
    if (app == nullptr || picture.empty()) {
        state.SkipWithError("no GL window, base folder or picture file");
        return;
    }
    GMapImageWidget& page = app->trackEditor.picturePage;
    std::size_t peak = 0;
    double cpuSeconds = 0.0;
    std::uintmax_t pictureFileBytes = 0;
    double pictureRgbaBytes = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path projects = baseFolder() / "Projects";
        const NewProjectFolder folder =
            makeProjectFolder(projects, baseFolder() / "RecycleBin", "");
        auto track = std::make_unique<GMapProject>(nullptr);
        track->createNew(folder.name);
        page.setProject(track.get());
        const PeakMemory memory;
        if (!memory.ready()) {
            state.SkipWithError("the kernel does not let the peak of resident memory be reset");
            break;
        }
        const double cpuStart = processCpuSeconds();
        state.ResumeTiming();

        const bool loaded = page.importPicture(picture);
        glFinish();

        state.PauseTiming();
        cpuSeconds += processCpuSeconds() - cpuStart;
        peak = std::max(peak, memory.addedBytes());
        if (loaded != accepted) {
            state.SkipWithError(accepted ? "the picture was refused" : "the picture was accepted");
            break;
        }
        std::error_code error;
        pictureFileBytes =
            std::filesystem::file_size(projects / folder.name / "landscape.png", error);
        pictureRgbaBytes = static_cast<double>(track->picture.width) * track->picture.height * 4;
        page.setProject(nullptr);
        track.reset();
        removeFolderTree(projects / folder.name);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / kMegabyte;
    state.counters["process_cpu_ms"] =
        1000.0 * cpuSeconds /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    if (accepted) {
        state.counters["peak_per_rgba"] = static_cast<double>(peak) / pictureRgbaBytes;
        state.counters["picture_MB"] = static_cast<double>(pictureFileBytes) / 1e6;
    }
}

void BM_ImportPhoto(benchmark::State& state, PngCompressor compressor) {
    setPngCompressor(compressor);
    importBenchmark(state, photoFiles().jpeg, true);
    setPngCompressor(PngCompressor::Libdeflate);
}

void BM_ImportOneColourPng(benchmark::State& state, int bitDepth) {
    importBenchmark(state, bomb(8192, 8192, bitDepth), true);
}

void BM_RefuseTooWidePng(benchmark::State& state) {
    importBenchmark(state, bomb(16384, 4096, 8), false);
}

} // namespace

BENCHMARK_CAPTURE(BM_ImportPhoto, lodepng_compressor, PngCompressor::LodePng)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ImportPhoto, libdeflate_compressor, PngCompressor::Libdeflate)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ImportOneColourPng, 8_bits, 8)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ImportOneColourPng, 16_bits, 16)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RefuseTooWidePng)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
