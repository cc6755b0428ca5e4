/*
 * Makes one synthetic photo and writes it to a temporary folder as JPEG and PNG. The first call to
 * photoFiles does all the work, and later calls return the same object. Each path and size is
 * filled in only after its encoding and writing succeed, so one format can be present without the
 * other.
 */
#include "support/PhotoFiles.h"

#include <lodepng.h>
#include <turbojpeg.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

constexpr int kJpegQuality = 90; // what cameras and phones typically write

std::vector<std::uint8_t> photoLikePicture() {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kPhotoWidth) * kPhotoHeight * 3);
    // A fixed seed gives the same picture on every run; it must not be zero, because the shifts
    // and XORs below would then stay at zero.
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
                // The noise adds -12 to 12. The gradients stay within 20 to 219, so the sum lies
                // between 8 and 231 and never wraps the byte.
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

struct WrittenPhotoFiles : PhotoFiles {
    WrittenPhotoFiles() {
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
        // The null buffer lets TurboJPEG allocate the output, which is why tjFree releases it; the
        // pitch of 0 means tightly packed rows.
        if (tjCompress2(compressor, rgb.data(), kPhotoWidth, 0, kPhotoHeight, TJPF_RGB, &jpegBytes,
                        &jpegSize, TJSAMP_420, kJpegQuality, 0) == 0 &&
            writeFile(folder / "photo.jpg", jpegBytes, jpegSize)) {
            jpeg = (folder / "photo.jpg").string();
            jpegFileBytes = jpegSize;
        }
        tjFree(jpegBytes);
        tjDestroy(compressor);

        std::vector<unsigned char> encoded;
        if (lodepng::encode(encoded, rgb, kPhotoWidth, kPhotoHeight, LCT_RGB, 8) == 0 &&
            writeFile(folder / "photo.png", encoded.data(), encoded.size())) {
            png = (folder / "photo.png").string();
            pngFileBytes = encoded.size();
        }
    }
    ~WrittenPhotoFiles() {
        std::error_code error;
        if (!folder.empty()) {
            std::filesystem::remove_all(folder, error);
        }
    }
    // A copy's destructor would delete the folder while the other object still names it.
    WrittenPhotoFiles(const WrittenPhotoFiles&) = delete;
    WrittenPhotoFiles& operator=(const WrittenPhotoFiles&) = delete;
};

} // namespace

const PhotoFiles& photoFiles() {
    static const WrittenPhotoFiles files;
    return files;
}
