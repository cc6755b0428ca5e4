/*
 * Encodes pictures and edits the encoded bytes, so that tests get files with a chosen orientation,
 * a false size or a broken checksum in otherwise real data. The pixel makers depend on nothing but
 * the size, so a failing test can be repeated with the same bytes. The chooser stub keeps its
 * count and answers in files beside the script, since each call is a new process, and PathGuard
 * can make PATH lead to it.
 */
#include "support/PictureFixtures.h"

#include <lodepng.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <initializer_list>

Bytes encodeJpeg(const Bytes& pixels, int width, int height, int pixelFormat, int subsampling) {
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // The null buffer lets turbojpeg allocate the output, so tjFree has to release it, after the
    // copy below. Pitch 0 means rows without padding between them.
    const int result = tjCompress2(handle, pixels.data(), width, 0, height, pixelFormat, &jpeg,
                                   &size, subsampling, 100, 0);
    Bytes bytes;
    if (result == 0) {
        bytes.assign(jpeg, jpeg + size);
    }
    tjFree(jpeg);
    tjDestroy(handle);
    return bytes;
}

Bytes withExifOrientation(const Bytes& jpeg, int orientation, bool bigEndian) {
    const auto put16 = [bigEndian](Bytes& out, int value) {
        const auto high = static_cast<std::uint8_t>(value >> 8);
        const auto low = static_cast<std::uint8_t>(value & 0xFF);
        out.insert(out.end(), bigEndian ? std::initializer_list<std::uint8_t>{high, low}
                                        : std::initializer_list<std::uint8_t>{low, high});
    };
    // The order of the halves and of the bytes within them both follow the flag: 8 becomes 00 00
    // 00 08 big-endian and 08 00 00 00 little-endian.
    const auto put32 = [&](Bytes& out, int value) {
        put16(out, bigEndian ? value >> 16 : value & 0xFFFF);
        put16(out, bigEndian ? value & 0xFFFF : value >> 16);
    };
    // "Exif\0\0", the TIFF header, and a first directory of one entry: the orientation.
    Bytes exif = {'E', 'x', 'i', 'f', 0, 0};
    exif.insert(exif.end(), bigEndian ? std::initializer_list<std::uint8_t>{'M', 'M'}
                                      : std::initializer_list<std::uint8_t>{'I', 'I'});
    put16(exif, 42);
    // Offset of the first directory, counted from the byte order letters: 2 + 2 + 4 bytes of
    // header.
    put32(exif, 8);
    put16(exif, 1);
    put16(exif, 0x0112);
    // Type 3 is a 16-bit value, and there is one of it. It fills the first half of a four-byte
    // field in either byte order, so a zero has to follow it.
    put16(exif, 3);
    put32(exif, 1);
    put16(exif, orientation);
    put16(exif, 0);
    put32(exif, 0);
    // The segment length counts its own two bytes but not the marker: 32 bytes of data give 34.
    // JPEG stores it high byte first, whatever order the TIFF data uses.
    const int length = static_cast<int>(exif.size()) + 2;
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8),
                           static_cast<std::uint8_t>(length & 0xFF)});
    out.insert(out.end(), exif.begin(), exif.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

Bytes encodePng(const Bytes& rgba, int width, int height) {
    Bytes png;
    lodepng::encode(png, rgba, static_cast<unsigned>(width), static_cast<unsigned>(height));
    return png;
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    // The parent folder must exist already, as opening a stream does not create it.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

Bytes rgbaNoise(int width, int height) {
    Bytes noise(static_cast<std::size_t>(width) * height * 4);
    unsigned state = 12345;
    for (std::uint8_t& byte : noise) {
        state = state * 1103515245u + 12345u;
        // Taken from the middle of the state, because the lowest bits of such a generator repeat
        // after a few steps.
        byte = static_cast<std::uint8_t>(state >> 16);
    }
    return noise;
}

Bytes pngClaimingSize(unsigned width, unsigned height) {
    Bytes png = encodePng(Bytes(4, 255), 1, 1);
    unsigned char* header = png.data() + 8; // the IHDR chunk follows the signature
    // After the chunk's length and type (4 bytes each) come width and height, high byte first: 300
    // is written as 00 00 01 2C.
    for (int i = 0; i < 4; ++i) {
        header[8 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
        header[12 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
    }
    // Has to follow both sizes, because the checksum covers them.
    lodepng_chunk_generate_crc(header);
    return png;
}

Bytes pngWithBadChecksum(const Bytes& png) {
    // The signature (8 bytes) and the header chunk (25) come first; then the next chunk's
    // length and type (8), then its data.
    constexpr std::size_t kFirstChunkData = 8 + 25 + 8;
    Bytes damaged = png;
    // A file of 45 bytes or fewer comes back unchanged.
    if (damaged.size() > kFirstChunkData + 4) {
        damaged[kFirstChunkData + 2] ^= 0x55;
    }
    return damaged;
}

Bytes photoLikePicture(int width, int height) {
    Bytes pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(width);
            const float v = static_cast<float>(y) / static_cast<float>(height);
            const float pattern = 0.5f + 0.5f * std::sin(0.37f * static_cast<float>(x)) *
                                             std::cos(0.23f * static_cast<float>(y));
            // The factors keep each channel inside a byte, so the casts never overflow: red stays
            // within 60 to 220, green within 50 to 230, blue within 50 to 200.
            pixels.push_back(static_cast<std::uint8_t>(60.0f + 160.0f * u));
            pixels.push_back(static_cast<std::uint8_t>(50.0f + 120.0f * v + 60.0f * pattern));
            pixels.push_back(static_cast<std::uint8_t>(200.0f - 150.0f * u * v));
        }
    }
    return pixels;
}

PathGuard::PathGuard(const std::string& path) {
    const char* old = std::getenv("PATH");
    // Copied before setenv runs, which may invalidate the pointer from getenv.
    previous = old != nullptr ? old : "";
    setenv("PATH", path.c_str(), 1);
}

PathGuard::~PathGuard() {
    setenv("PATH", previous.c_str(), 1);
}

void writeChooserStub(const std::filesystem::path& folder,
                      const std::vector<std::string>& answers) {
    const std::filesystem::path list = folder / "chooser-answers.txt";
    const std::filesystem::path counter = folder / "chooser-calls.txt";
    {
        std::ofstream file(list, std::ios::trunc);
        for (const std::string& answer : answers) {
            file << answer << '\n';
        }
    }
    // Without its counter file the script starts from call 0, so a new list is answered from its
    // beginning.
    std::filesystem::remove(counter);
    // Shell built-ins only: PATH may hold nothing but this folder.
    const std::filesystem::path stub = folder / "zenity";
    {
        std::ofstream script(stub, std::ios::trunc);
        // With the answers "a.png" and "", the first call prints a.png, and the second finds an
        // empty line and exits with 1, as do later calls past the end. An answer must be a single
        // line, and the folder's path must hold no single quote, since the script quotes it with
        // them.
        script << "#!/bin/sh\n"
               << "calls=0\n"
               << "if [ -f '" << counter.string() << "' ]; then read calls < '" << counter.string()
               << "'; fi\n"
               << "echo $((calls + 1)) > '" << counter.string() << "'\n"
               << "index=0\n"
               << "chosen=\n"
               << "while read -r line; do\n"
               << "  if [ \"$index\" -eq \"$calls\" ]; then chosen=$line; fi\n"
               << "  index=$((index + 1))\n"
               << "done < '" << list.string() << "'\n"
               << "if [ -z \"$chosen\" ]; then exit 1; fi\n"
               << "printf '%s\\n' \"$chosen\"\n";
    }
    // The script must be executable to be found on PATH, and its stream is closed by now, so the
    // whole text is on disk.
    std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
}
