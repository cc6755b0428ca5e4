#pragma once
// Picture files for the tests that load pictures: JPEG and PNG encoding, a photo-like picture,
// and a stand-in for the desktop's file chooser.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// A JPEG of `pixels` in the turbojpeg pixel format, at full quality; empty on failure.
Bytes encodeJpeg(const Bytes& pixels, int width, int height, int pixelFormat, int subsampling);
// The JPEG with an EXIF block right after its start marker that gives the orientation (1..8),
// its TIFF data written big-endian ("MM") or little-endian ("II").
Bytes withExifOrientation(const Bytes& jpeg, int orientation, bool bigEndian);
// An RGBA PNG, top row first.
Bytes encodePng(const Bytes& rgba, int width, int height);
void writeFile(const std::filesystem::path& path, const Bytes& bytes);

// width x height RGBA bytes that compress badly, so that cutting a file of them anywhere
// loses pixels.
Bytes rgbaNoise(int width, int height);
// A real 1 x 1 PNG whose header claims a width x height picture (with a correct checksum).
Bytes pngClaimingSize(unsigned width, unsigned height);
// A whole PNG with one byte of its first compressed chunk changed: its checksum no longer fits.
Bytes pngWithBadChecksum(const Bytes& png);

// A width x height RGB picture like a photo of a drawing: smooth colour changes in both
// directions with a fine pattern over them, so that no two nearby views look alike.
Bytes photoLikePicture(int width, int height);

// Sets PATH for as long as it lives.
class PathGuard {
public:
    explicit PathGuard(const std::string& path);
    ~PathGuard();
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;

private:
    std::string previous;
};

// Writes a "zenity" into `folder` that answers its n-th call with the n-th of `answers` (an
// empty answer, or a call past the list, is a cancelled dialog). Put `folder` first on PATH,
// here or in a program the test starts.
void writeChooserStub(const std::filesystem::path& folder, const std::vector<std::string>& answers);
