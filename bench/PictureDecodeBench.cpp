// How long a child waits for a camera picture to load: decoding a 4000 x 3000 photo-like picture
// from a JPEG and from a PNG file, as the picture pages do.

#include "gfx/PictureFiles.h"

#include <benchmark/benchmark.h>
#include <lodepng.h>
#include <turbojpeg.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;
constexpr int kJpegQuality = 90; // what cameras and phones typically write

// Smooth gradients with sensor-like noise: compresses like a photo, not like a flat drawing.
std::vector<std::uint8_t> photoLikePicture() {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kPhotoWidth) * kPhotoHeight * 3);
    std::uint32_t noise = 2463534242u;
    std::size_t i = 0;
    for (int y = 0; y < kPhotoHeight; ++y) {
        for (int x = 0; x < kPhotoWidth; ++x) {
            const int base[3] = {x * 200 / kPhotoWidth + 20, y * 200 / kPhotoHeight + 20,
                                 (x + y) * 120 / (kPhotoWidth + kPhotoHeight) + 60};
            for (const int value : base) {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                rgb[i++] = static_cast<std::uint8_t>(value + static_cast<int>(noise % 25) - 12);
            }
        }
    }
    return rgb;
}

bool writeFile(const std::filesystem::path& path, const unsigned char* bytes, std::size_t size) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    return static_cast<bool>(file);
}

// The two picture files, written once into a temporary folder that is removed at exit.
struct PhotoFiles {
    PhotoFiles() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillory-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        folder = pattern;
        const std::vector<std::uint8_t> rgb = photoLikePicture();

        tjhandle compressor = tjInitCompress();
        unsigned char* jpegBytes = nullptr;
        unsigned long jpegSize = 0;
        if (tjCompress2(compressor, rgb.data(), kPhotoWidth, 0, kPhotoHeight, TJPF_RGB, &jpegBytes,
                        &jpegSize, TJSAMP_420, kJpegQuality, 0) == 0 &&
            writeFile(folder / "photo.jpg", jpegBytes, jpegSize)) {
            jpeg = (folder / "photo.jpg").string();
            jpegFileBytes = jpegSize;
        }
        tjFree(jpegBytes);
        tjDestroy(compressor);

        std::vector<unsigned char> png;
        if (lodepng::encode(png, rgb, kPhotoWidth, kPhotoHeight, LCT_RGB, 8) == 0 &&
            writeFile(folder / "photo.png", png.data(), png.size())) {
            this->png = (folder / "photo.png").string();
            pngFileBytes = png.size();
        }
    }
    ~PhotoFiles() {
        std::error_code error;
        if (!folder.empty()) {
            std::filesystem::remove_all(folder, error);
        }
    }

    std::filesystem::path folder;
    std::string jpeg; // empty when it could not be written
    std::string png;  // empty when it could not be written
    std::size_t jpegFileBytes = 0;
    std::size_t pngFileBytes = 0;
};

const PhotoFiles& photoFiles() {
    static const PhotoFiles files;
    return files;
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
    state.counters["megapixels_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kPhotoWidth * kPhotoHeight / 1e6,
        benchmark::Counter::kIsRate);
    state.counters["file_MB"] = static_cast<double>(fileBytes) / 1e6;
}

void BM_DecodeJpegPhoto(benchmark::State& state) {
    decodeBenchmark(state, photoFiles().jpeg, photoFiles().jpegFileBytes);
}

void BM_DecodePngPhoto(benchmark::State& state) {
    decodeBenchmark(state, photoFiles().png, photoFiles().pngFileBytes);
}

} // namespace

BENCHMARK(BM_DecodeJpegPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodePngPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();
