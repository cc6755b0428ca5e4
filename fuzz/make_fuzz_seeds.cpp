// Writes a small seed corpus for every fuzz target with the program's own writers, so that
// fuzzing starts from valid files and mutates them.

#include "gfx/PictureFiles.h"
#include "gfx/TexturePixels.h"
#include "platform/BaseFolder.h"
#include "projects/ProjectLists.h"
#include "projects/ProjectStream.h"
#include "sculpt/ReliefFile.h"
#include "track/GMapProject.h"
#include "ui/RawImageCache.h"
#include "vehicle/G3DModelProject.h"

#include <lodepng.h>
#include <turbojpeg.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A seed: the bytes that choose the reader or its settings, then the file's bytes.
void writeSeed(const std::filesystem::path& folder, const std::string& name,
               const std::vector<std::uint8_t>& prefix, const std::vector<std::uint8_t>& bytes) {
    // Creates missing parent folders too and accepts one that already exists, so the seed
    // functions need no set-up and can run again over an old corpus.
    std::filesystem::create_directories(folder);
    std::ofstream file(folder / name, std::ios::binary);
    // The prefix has to come first, because the fuzz targets take their choices from the front of
    // the input and treat the rest as the file.
    file.write(reinterpret_cast<const char*>(prefix.data()),
               static_cast<std::streamsize>(prefix.size()));
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Shorthand for a prefix of one byte. A bare {} as third argument would select this overload and
// write a 0 byte, so a seed without a prefix passes a typed empty vector.
void writeSeed(const std::filesystem::path& folder, const std::string& name, std::uint8_t prefix,
               const std::vector<std::uint8_t>& bytes) {
    writeSeed(folder, name, std::vector<std::uint8_t>{prefix}, bytes);
}

// Builds RGBA pixels, four bytes each, row after row without padding. Red follows x, green follows
// y, blue their sum, and alpha falls with x, so a mixed-up channel order, a flipped picture or
// lost transparency changes the bytes. At width 17 the last column gets red 16 * 255 / 17 = 240
// and alpha 239.
std::vector<std::uint8_t> gradient(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            p[1] = static_cast<std::uint8_t>(y * 255 / height);
            p[2] = static_cast<std::uint8_t>((x + y) & 0xFF);
            p[3] = static_cast<std::uint8_t>(255 - x);
        }
    }
    return pixels;
}

// Compresses RGBA rows at quality 80 and returns the JPEG's bytes, or an empty vector when the
// compressor fails.
std::vector<std::uint8_t> jpeg(const std::vector<std::uint8_t>& rgba, int width, int height,
                               int pixelFormat, int subsampling) {
    tjhandle handle = tjInitCompress();
    // Left null so that TurboJPEG allocates the output itself; that memory has to go back through
    // tjFree, after the bytes are copied out.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> bytes;
    // The pitch of 0 tells TurboJPEG that the rows follow each other without padding, which is how
    // gradient lays them out.
    if (tjCompress2(handle, rgba.data(), width, 0, height, pixelFormat, &out, &size, subsampling,
                    80, 0) == 0) {
        bytes.assign(out, out + size);
    }
    tjFree(out);
    tjDestroy(handle);
    return bytes;
}

// The prefix is the set of bits picture_decoders reads: 8 chooses the picture pages' decoder, 1
// chooses JPEG over PNG, and 2 and 4 are the two options of the plain PNG decoder. The odd size of
// 17 x 9 is no power of two, so laying it out as a texture needs a 32 x 32 square with margins.
void pictureSeeds(const std::filesystem::path& folder) {
    const std::vector<std::uint8_t> pixels = gradient(17, 9);
    std::vector<std::uint8_t> png;
    lodepng::encode(png, pixels, 17, 9, LCT_RGBA, 8);
    writeSeed(folder, "rgba.png", 0, png);
    // 6 is 2 + 4, so the same PNG is read again with both options on.
    writeSeed(folder, "rgba-padded-flipped.png", 6, png);
    // Three colours: the encoder picks a palette picture on its own.
    std::vector<std::uint8_t> fewColours(8 * 8 * 4, 255);
    // A step of 12 bytes is three pixels: every third pixel loses its red and turns cyan, and the
    // others stay white.
    for (std::size_t i = 0; i < fewColours.size(); i += 12) {
        fewColours[i] = 0;
    }
    std::vector<std::uint8_t> palette;
    lodepng::encode(palette, fewColours, 8, 8, LCT_RGBA, 8);
    writeSeed(folder, "palette.png", 0, palette);
    writeSeed(folder, "colour.jpg", 1, jpeg(pixels, 17, 9, TJPF_RGBA, TJSAMP_420));
    writeSeed(folder, "grey.jpg", 1, jpeg(pixels, 17, 9, TJPF_RGBA, TJSAMP_GRAY));
    // The picture pages' decoder, with the texture laid out from what it gives.
    lodepng::State interlaced;
    // Method 1 is Adam7, which stores the picture in seven passes and so takes the decoder through
    // a different path from the plain PNG above.
    interlaced.info_png.interlace_method = 1;
    std::vector<std::uint8_t> interlacedPng;
    lodepng::encode(interlacedPng, pixels, 17, 9, interlaced);
    writeSeed(folder, "page-interlaced.png", 8, interlacedPng);
    writeSeed(folder, "page-palette.png", 8, palette);
    // 9 is 8 + 1: the pages' decoder, given a JPEG.
    writeSeed(folder, "page-grey.jpg", 9, jpeg(pixels, 17, 9, TJPF_RGBA, TJSAMP_GRAY));
}

// Reads the whole file unformatted, so whitespace and zero bytes are kept. A file that cannot be
// opened gives an empty vector, not an error.
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A track and a vehicle saved by their own writers, and a height grid, each behind the byte that
// chooses its reader.
void projectStreamSeeds(const std::filesystem::path& folder) {
    // The writers save real project folders, so they get a scratch base folder inside the corpus
    // folder, which is removed at the end.
    const std::filesystem::path base = folder / "made";
    std::filesystem::create_directories(base / "Projects" / "2020-01-01_00001");
    std::filesystem::create_directories(base / "Projects" / "2020-01-01_00001_vehicle");
    setBaseFolder(base);

    GMapProject track;
    track.setFolder("2020-01-01_00001", true);
    track.heightsSingle.raise(0.5f, 0.5f, 0.2f, -0.1f, false);
    track.route[1].active = true;
    track.buildings.push_back(std::make_unique<Building>());
    // Without a saved file there is nothing to make a seed from, so the program stops with status
    // 1.
    if (!track.save()) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot save the seed track\n");
        std::exit(1);
    }
    writeSeed(folder, "track.mdt", 0, fileBytes(track.fileInFolder("metaData.mdt")));

    G3DModelProject vehicle;
    vehicle.setFolder("2020-01-01_00001_vehicle", true);
    for (Vec3 corner : {Vec3{0, 0, 0}, Vec3{0.2f, 0, 0.1f}, Vec3{0, 0.2f, 0.1f}}) {
        vehicle.addVertex(corner);
    }
    vehicle.addTriangle(0, 0, 1, 2);
    if (!vehicle.saveMetaData()) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot save the seed vehicle\n");
        std::exit(1);
    }
    writeSeed(folder, "vehicle.mdt", 1, fileBytes(vehicle.fileInFolder("metaData.mdt")));

    ProjectStream grid;
    // The same calls run twice, first to count and then to write. Both passes must make identical
    // calls in the same order, or the count would not fit what is written.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) {
            grid.beginCounting();
        } else {
            grid.beginWriting();
        }
        grid.writeHeader();
        track.roadMask.write(grid);
    }
    // Taken after the second pass, when the buffer holds the written stream. Prefix 2 reaches the
    // target's default case, the lone height grid.
    writeSeed(folder, "grid.mdt", 2, grid.buffer());
    // The scratch folder must go, or its project files would stay among the seeds.
    std::filesystem::remove_all(base);
}

void rawCacheSeeds(const std::filesystem::path& folder) {
    // 16 x 8 pixels: the size bytes are the exponents 4 and 3.
    writeSeed(folder, "16x8.raw", {4, 3}, rawCacheBytes(16, 8, gradient(16, 8)));
    // Exponents of 0 give 1 << 0 = 1 a side, the smallest picture the target can claim.
    writeSeed(folder, "1x1.raw", {0, 0}, rawCacheBytes(1, 1, gradient(1, 1)));
}

// The decoded rows of a packed picture the program wrote, behind the two bytes of its width.
void writePackedSeed(const std::filesystem::path& folder, const std::string& name,
                     const std::filesystem::path& png) {
    const DecodeResult decoded = decodePng(png.string(), false, true);
    // A picture that cannot be decoded costs only its own seed: the message is printed and the run
    // goes on.
    if (!decoded.picture) {
        std::fprintf(stderr, "make_fuzz_seeds: %s\n", decoded.error.c_str());
        return;
    }
    // The width is stored less one, low byte first, so two bytes reach from 1 to 65536. A width of
    // 300 becomes 299, written as 0x2B, 0x01.
    const int width = decoded.picture->width - 1;
    writeSeed(folder, name,
              {static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8)},
              decoded.picture->pixels);
}

// A vehicle with a small drawing and one triangle.
void makeSmallVehicle(G3DModelProject& vehicle, const std::string& folder, int side) {
    vehicle.setFolder(folder, true);
    adoptPixels(vehicle.picture, side, side, gradient(side, side));
    // The pixels were handed over directly and not loaded from a file, so the flag is set by hand.
    vehicle.pictureLoaded = true;
    for (Vec3 corner : {Vec3{0, 0, 0}, Vec3{0.2f, 0, 0.1f}, Vec3{0, 0.2f, 0.1f}}) {
        vehicle.addVertex(corner);
    }
    vehicle.addTriangle(0, 0, 1, 2);
}

// Packed pictures written by the track's and the vehicle's own writers, kept small: a 16 x 16
// track picture and 8 x 8 drawings.
void packedPictureSeeds(const std::filesystem::path& trackFolder,
                        const std::filesystem::path& vehicleFolder) {
    const std::filesystem::path base = trackFolder / "made";
    std::filesystem::create_directories(base / "Projects" / "2020-01-01_00001");
    setBaseFolder(base);
    // Declared before the track, which is given its address, so that it is destroyed after the
    // track.
    ProjectLists lists;
    for (int i = 1; i <= 2; ++i) {
        auto vehicle = std::make_unique<G3DModelProject>();
        makeSmallVehicle(*vehicle, "2020-01-01_0000" + std::to_string(i) + "_vehicle", 8);
        lists.projects.push_back(std::move(vehicle));
    }
    GMapProject track(&lists);
    track.setFolder("2020-01-01_00001", true);
    adoptPixels(track.picture, 16, 16, gradient(16, 16));
    track.pictureLoaded = true;
    track.setDefaults();
    track.route[1].active = true;
    for (const std::unique_ptr<GProject>& vehicle : lists.projects) {
        auto building = std::make_unique<Building>();
        // The building names its vehicle by identity; relinkBuildings runs below, once all the
        // buildings are in place.
        building->modelId = vehicle->identity();
        track.buildings.push_back(std::move(building));
    }
    track.vehicleStates[1].vehicleChosen = false;
    track.relinkBuildings();
    if (track.writePackedPicture(base / "track.png")) {
        writePackedSeed(trackFolder, "track-with-two-vehicles", base / "track.png");
    }
    // The same track is reused without buildings and with its first vehicle state switched off as
    // well, for a picture of the track alone.
    track.buildings.clear();
    track.vehicleStates[0].vehicleChosen = false;
    if (track.writePackedPicture(base / "lone.png")) {
        writePackedSeed(trackFolder, "track-alone", base / "lone.png");
    }

    // The cast holds because the loop above put nothing but G3DModelProject objects into the list.
    auto& vehicle = static_cast<G3DModelProject&>(*lists.projects.front());
    if (vehicle.writeStream(base / "vehicle.png", G3DModelProject::StreamForm::projectPicture)) {
        writePackedSeed(vehicleFolder, "vehicle", base / "vehicle.png");
    }
    std::filesystem::remove_all(base);
}

// The start of a phone's JPEG: its EXIF block says "turn a quarter clockwise" (orientation 6),
// in little-endian TIFF; then the same in big-endian.
void exifSeeds(const std::filesystem::path& folder) {
    // The segment length 0x0022 is 34: its own 2 bytes, 6 of the Exif name and 26 of TIFF. The
    // directory starts at TIFF offset 8 with one entry: tag 0x0112, type 3, count 1, value 6.
    // Changing the block's size means changing the length too.
    const std::vector<std::uint8_t> little = {
        0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x22, 'E',  'x',  'i',  'f',  0,    0,    'I',  'I',
        0x2A, 0x00, 0x08, 0x00, 0x00, 0x00, 0x01, 0x00, 0x12, 0x01, 0x03, 0x00, 0x01, 0x00,
        0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xD9};
    // Only the TIFF block changes byte order; JPEG markers and segment lengths are big-endian in
    // both seeds. The value 6 sits in the first two bytes of its four-byte field, where
    // tiffOrientation reads it.
    const std::vector<std::uint8_t> big = {
        0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x22, 'E',  'x',  'i',  'f',  0,    0,    'M',  'M',
        0x00, 0x2A, 0x00, 0x00, 0x00, 0x08, 0x00, 0x01, 0x01, 0x12, 0x00, 0x03, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xD9};
    writeSeed(folder, "little.jpg", std::vector<std::uint8_t>{}, little);
    writeSeed(folder, "big.jpg", std::vector<std::uint8_t>{}, big);
}

void assetListSeeds(const std::filesystem::path& folder) {
    const std::string iconList = "home 1 2 46 47\nbackwards 60 2 50 12\nmirror 3 20 3 20\n";
    const std::string fontFile = "13\n65 1 1 8 10 0 2\n66 10 1 16 10 0 2\n36 20 1 24 12 0 1\n";
    // The iterator pair copies just the characters, without a terminating zero, as a file would
    // hold them.
    writeSeed(folder, "icons.txt", 0, {iconList.begin(), iconList.end()});
    writeSeed(folder, "font.fnt", 1, {fontFile.begin(), fontFile.end()});
}

void settingsSeeds(const std::filesystem::path& folder) {
    const std::string user = "# one user\nwebsite-address = https://www.example.org/class4\n"
                             "kiosk = yes\n";
    const std::string system = "competition-email-address = entries@example.org\n"
                               "fullscreen = on\ncolour = red\n";
    const std::string both = user + system;
    // The first byte splits the bytes between the user's file and the computer's.
    writeSeed(folder, "user-only.conf", 255, {user.begin(), user.end()});
    // The target computes its split as length * byte / 255, so this inverts it, rounding down.
    // With 72 and 77 bytes the prefix is 255 * 72 / 149 = 123, and 149 * 123 / 255 splits at 71:
    // the user's last newline opens the second text.
    writeSeed(folder, "both.conf", static_cast<std::uint8_t>(255 * user.size() / both.size()),
              {both.begin(), both.end()});
}

// Names as the atomic writer and the staging folders have them, and names one step from
// them, which must stay untouched.
void temporaryNameSeeds(const std::filesystem::path& folder) {
    // The accepted shape is a dot, a name, a dot and six letters or digits. The last four miss it
    // in turn: no leading dot, five characters at the end, a hyphen among the six, and an empty
    // name between the dots.
    const char* names[] = {".metaData.mdt.a1B2c3",
                           ".landscape.png.Zz09Qq",
                           ".landscapeThumbnail.png.000000",
                           ".staging.abcDEF",
                           "metaData.mdt",
                           ".metaData.mdt.a1B2c",
                           ".metaData.mdt.a1B-c3",
                           "..XXXXXX"};
    int index = 0;
    for (const std::string name : names) {
        // The name under test is the content of the seed; the files themselves are called name0,
        // name1 and so on.
        writeSeed(folder, "name" + std::to_string(index++), std::vector<std::uint8_t>{},
                  {name.begin(), name.end()});
    }
}

// Reliefs of a few sizes and shapes, one of them flat.
void reliefSeeds(const std::filesystem::path& folder) {
    const int sides[][2] = {{1, 1}, {4, 2}, {16, 16}};
    int index = 0;
    for (const auto& side : sides) {
        ReliefGrid grid;
        grid.width = side[0];
        grid.height = side[1];
        // Gives 0, 0.25 and 0.5, all within the 0..1 that relief_files demands of a threshold.
        grid.threshold = 0.25f * static_cast<float>(index);
        grid.heights.resize(static_cast<std::size_t>(side[0]) * side[1]);
        for (std::size_t i = 0; i < grid.heights.size(); ++i) {
            // The remainders 0 to 6 become heights from -1 to about 0.71, within the allowed
            // -1..1.
            grid.heights[i] = index == 0 ? 0.0f : static_cast<float>(i % 7) / 3.5f - 1.0f;
        }
        writeSeed(folder, "relief" + std::to_string(index++), std::vector<std::uint8_t>{},
                  encodeRelief(grid));
    }
}

} // namespace

// Takes the corpus folder as its one argument and gives each target a subfolder of its own. Status
// 2 means wrong usage. The two functions that save projects each set their own base folder, so
// neither relies on the other having run.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds CORPUS_FOLDER\n");
        return 2;
    }
    const std::filesystem::path corpus = argv[1];
    pictureSeeds(corpus / "picture_decoders");
    exifSeeds(corpus / "exif_orientation");
    projectStreamSeeds(corpus / "project_streams");
    assetListSeeds(corpus / "asset_lists");
    rawCacheSeeds(corpus / "raw_caches");
    packedPictureSeeds(corpus / "packed_track_pictures", corpus / "packed_vehicle_pictures");
    settingsSeeds(corpus / "settings_files");
    temporaryNameSeeds(corpus / "temporary_names");
    reliefSeeds(corpus / "relief_files");
    return 0;
}
