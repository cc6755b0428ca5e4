// How long a child waits for a phone photo of a drawing to load: a 4000 x 3000 photo of a sheet
// on a table, stored sideways with EXIF orientation 6, decoded and turned upright alone, and
// decoded, turned, straightened and evened out, side by side in one run; and straightened again
// at corners a child dragged (what the confirm step does). The extra memory the straightening
// takes is counted against the decoded picture's own bytes.

#include "gfx/PaperCapture.h"
#include "gfx/PictureFiles.h"
#include "support/PaperPhotos.h"
#include "support/PeakMemory.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <string>

namespace {

// The photo is taken upright (portrait), 3000 x 4000; the phone stores it 4000 x 3000. The file
// is removed at exit.
constexpr PhoneShot kShot = {
    3000,
    4000,
    {PhotoPoint{600, 680}, PhotoPoint{2240, 480}, PhotoPoint{2600, 3440}, PhotoPoint{400, 3200}}};

struct PaperPhotoFile {
    PaperPhotoFile() { writePhoneShot(file, kShot); }
    ~PaperPhotoFile() { std::filesystem::remove(file); }
    PaperPhotoFile(const PaperPhotoFile&) = delete;
    PaperPhotoFile& operator=(const PaperPhotoFile&) = delete;

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "quillory-bench-paper-photo.jpg";
};

std::string paperPhoto() {
    static const PaperPhotoFile photo;
    return photo.file.string();
}

enum class Work { decode, find, givenCorners };

void loadPhoto(benchmark::State& state, Work work) {
    const bool capture = work != Work::decode;
    PaperRequest request;
    if (work == Work::givenCorners) {
        SheetCorners corners;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            // A little off the sheet's edge, as a child's finger puts a corner.
            corners[i] = {kShot.sheet[i].x + 12, kShot.sheet[i].y - 9};
        }
        request.corners = corners;
    }
    const std::string path = paperPhoto();
    double extraShare = 0;
    for (auto _ : state) {
        DecodeResult decoded = decodePicture(path);
        if (!decoded.picture) {
            state.SkipWithError(decoded.error.c_str());
            return;
        }
        if (capture) {
            // Freed memory goes back to the system first, so that the peak counts what the
            // straightening takes and not pages the allocator happens to hold already.
            state.PauseTiming();
            malloc_trim(0);
            const std::size_t pictureBytes = decoded.picture->pixels.size();
            const PeakMemory peak;
            state.ResumeTiming();
            if (!capturePaper(*decoded.picture, request).changed) {
                state.SkipWithError("no sheet was found on the photo");
                return;
            }
            if (peak.ready()) {
                extraShare = static_cast<double>(peak.addedBytes()) / pictureBytes;
            }
        }
        benchmark::DoNotOptimize(decoded.picture->pixels.data());
    }
    if (capture) {
        state.counters["extra_memory_x_picture"] = extraShare;
    }
}

void BM_DecodePaperPhoto(benchmark::State& state) {
    loadPhoto(state, Work::decode);
}

void BM_DecodeAndCapturePaperPhoto(benchmark::State& state) {
    loadPhoto(state, Work::find);
}

void BM_DecodeAndStraightenAtGivenCorners(benchmark::State& state) {
    loadPhoto(state, Work::givenCorners);
}

} // namespace

BENCHMARK(BM_DecodePaperPhoto)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_DecodeAndCapturePaperPhoto)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_DecodeAndStraightenAtGivenCorners)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
