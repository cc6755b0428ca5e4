// How long a child waits for a camera picture to load: decoding a 4000 x 3000 photo-like picture
// from a JPEG and from a PNG file, as the picture pages do. The PNG is also decoded the way the
// program did before (LodePNG, then the rows turned in a second buffer), side by side.

#include "gfx/PictureFiles.h"
#include "support/PhotoFiles.h"

#include <benchmark/benchmark.h>
#include <lodepng.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

void countPixels(benchmark::State& state, std::size_t fileBytes) {
    state.counters["megapixels_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kPhotoWidth * kPhotoHeight / 1e6,
        benchmark::Counter::kIsRate);
    state.counters["file_MB"] = static_cast<double>(fileBytes) / 1e6;
}

void decodeBenchmark(benchmark::State& state, const std::string& path, std::size_t fileBytes) {
    if (path.empty()) {
        state.SkipWithError("the picture file could not be written");
        return;
    }
    for (auto _ : state) {
        DecodeResult result = decodePicture(path);
        if (!result.picture) {
            state.SkipWithError(result.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(result.picture->pixels.data());
    }
    countPixels(state, fileBytes);
}

void BM_DecodeJpegPhoto(benchmark::State& state) {
    decodeBenchmark(state, photoFiles().jpeg, photoFiles().jpegFileBytes);
}

void BM_DecodePngPhoto(benchmark::State& state) {
    decodeBenchmark(state, photoFiles().png, photoFiles().pngFileBytes);
}

// The PNG decoding the program used before: the file read whole, LodePNG's decoder, then the
// rows reversed into a second buffer.
void BM_DecodePngPhotoWithLodePng(benchmark::State& state) {
    const std::string& path = photoFiles().png;
    if (path.empty()) {
        state.SkipWithError("the picture file could not be written");
        return;
    }
    for (auto _ : state) {
        std::ifstream file(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                              std::istreambuf_iterator<char>()};
        std::vector<std::uint8_t> decoded;
        unsigned width = 0;
        unsigned height = 0;
        if (lodepng::decode(decoded, width, height, bytes, LCT_RGBA, 8) != 0) {
            state.SkipWithError("LodePNG could not decode the picture");
            return;
        }
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        std::vector<std::uint8_t> flipped(decoded.size());
        for (unsigned row = 0; row < height; ++row) {
            std::memcpy(flipped.data() + rowBytes * row,
                        decoded.data() + rowBytes * (height - 1 - row), rowBytes);
        }
        benchmark::DoNotOptimize(flipped.data());
    }
    countPixels(state, photoFiles().pngFileBytes);
}

} // namespace

BENCHMARK(BM_DecodeJpegPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodePngPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodePngPhotoWithLodePng)->Unit(benchmark::kMillisecond)->UseRealTime();
