/*
 * Exercises reading and writing pictures, laying them out as textures, and turning an answer from
 * a file dialog into a path. The decoding tests build their bytes in memory, write them to a
 * temporary folder and compare what comes back with the source. Row order runs through all of it:
 * decodePicture gives the bottom row first, while savePng takes, and decodePng with both flags
 * false gives, the top row first. The dialog tests replace the chooser either by a shell script on
 * PATH or by a FileChooser subclass passed to showFileDialog. The JPEG side limit, the PNG
 * compressor, PATH and the current directory belong to the whole process, so tests that change
 * them use a guard or set them again.
 */
#include "gfx/PictureFiles.h"
#include "gfx/TexturePixels.h"
#include "platform/FileChooser.h"
#include "support/PictureFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <lodepng.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Gives an empty string when the file cannot be opened, so a stub that never ran shows up as a
// missing argument in the caller's search and not as an error here.
std::string readText(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A w x h RGB picture whose pixels all differ clearly: red grows to the right, green downwards.
Bytes rgbPicture(int width, int height) {
    // Rows go in from the top, three bytes per pixel. The values stay distinct for the 3 x 2 size
    // used below: red is 40, 120, 200 and green 40, 190. A fourth column would wrap to 280 - 256 =
    // 24 and a third row to 340 - 256 = 84.
    Bytes pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(static_cast<std::uint8_t>(40 + 80 * x));
            pixels.push_back(static_cast<std::uint8_t>(40 + 150 * y));
            pixels.push_back(128);
        }
    }
    return pixels;
}

// JPEG is lossy; a picture of 100 % quality stays within this of its source.
constexpr int kJpegTolerance = 12;

// Lowers the process-wide JPEG side limit for one scope. The destructor also runs when an ASSERT
// leaves the test early, so later tests decode under the limit they expect.
class JpegSideLimitGuard {
public:
    // The old limit is read in the initialiser, before the body sets the new one; the other way
    // round, the destructor would restore the test's own value.
    explicit JpegSideLimitGuard(int side) : previous(jpegSideLimit()) { setJpegSideLimit(side); }
    ~JpegSideLimitGuard() { setJpegSideLimit(previous); }

private:
    int previous;
};

} // namespace

// An extension counts when it is wholly lower case or wholly upper case. The refused names hold
// the same valid bytes as the accepted ones, so nothing but the spelling can be the cause.
TEST(PictureFiles, DecodesOnlyTheExactExtensionSpellings) {
    TempFolder folder;
    const Bytes jpeg = encodeJpeg(rgbPicture(3, 2), 3, 2, TJPF_RGB, TJSAMP_444);
    const Bytes png = encodePng(Bytes(2 * 2 * 4, 255), 2, 2);
    struct Case {
        const char* name;
        const Bytes* content;
        bool decodes;
    } cases[] = {
        {"a.jpg", &jpeg, true},  {"a.jpeg", &jpeg, true},     {"a.JPG", &jpeg, true},
        {"a.JPEG", &jpeg, true}, {"a.png", &png, true},       {"a.PNG", &png, true},
        {"a.Jpg", &jpeg, false}, {"a.jPEG", &jpeg, false},    {"a.Png", &png, false},
        {"a", &jpeg, false},     {"a.jpg.txt", &jpeg, false}, {"a.jpg.", &jpeg, false},
    };
    for (const Case& c : cases) {
        // The bytes go to disk under the case's name because decodePicture takes a path and judges
        // the extension from it.
        writeFile(folder / c.name, *c.content);
        const DecodeResult result = decodePicture((folder / c.name).string());
        EXPECT_EQ(result.picture.has_value(), c.decodes) << c.name << ": " << result.error;
        if (!c.decodes) {
            EXPECT_FALSE(result.error.empty()) << c.name;
        }
    }
    // The extension is what follows the last dot, so the 2024 in the middle is part of the name; a
    // name without a dot has an empty one.
    EXPECT_EQ(pictureExtension("photo.2024.JPG"), "JPG");
    EXPECT_EQ(pictureExtension("photo"), "");
}

TEST(PictureFiles, JpegDecodesBottomUpWithOpaqueAlpha) {
    TempFolder folder;
    const Bytes source = rgbPicture(3, 2);
    // TJSAMP_444 stores colour at full resolution. With subsampling, neighbouring pixels would
    // share their colour and the strong steps in red and green would leave the tolerance.
    writeFile(folder / "small.jpg", encodeJpeg(source, 3, 2, TJPF_RGB, TJSAMP_444));

    const DecodeResult result = decodePicture((folder / "small.jpg").string());
    ASSERT_TRUE(result.picture) << result.error;
    const DecodedPicture& picture = *result.picture;
    ASSERT_EQ(picture.width, 3);
    ASSERT_EQ(picture.height, 2);
    ASSERT_EQ(picture.bytesPerPixel, 4);
    ASSERT_EQ(picture.pixels.size(), 3u * 2 * 4);
    for (int row = 0; row < 2; ++row) {
        const int sourceRow = 1 - row; // buffer row 0 is the picture's bottom row
        for (int x = 0; x < 3; ++x) {
            // The two strides differ: four bytes per pixel in the result, three in the source. For
            // row 0 and x 2, got starts at byte 8 and want at byte (1 * 3 + 2) * 3 = 15, which
            // holds 200, 190, 128.
            const std::uint8_t* got = &picture.pixels[(row * 3 + x) * 4];
            const std::uint8_t* want = &source[(sourceRow * 3 + x) * 3];
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(got[c], want[c], kJpegTolerance) << "row " << row << " x " << x;
            }
            // JPEG has no alpha, so the decoder has to supply it; this byte is compared exactly,
            // as no compression touched it.
            EXPECT_EQ(got[3], 255);
        }
    }
}

// A grey JPEG is not widened to RGBA on decoding: 4 x 2 pixels make 8 bytes. The expansion to four
// channels is left to layOutAsTexture.
TEST(PictureFiles, GreyJpegGivesOneBytePerPixelBottomUp) {
    TempFolder folder;
    const Bytes grey = {20, 20, 20, 20, 230, 230, 230, 230}; // top row dark, bottom row light
    writeFile(folder / "grey.jpeg", encodeJpeg(grey, 4, 2, TJPF_GRAY, TJSAMP_GRAY));

    const DecodeResult result = decodePicture((folder / "grey.jpeg").string());
    ASSERT_TRUE(result.picture) << result.error;
    ASSERT_EQ(result.picture->bytesPerPixel, 1);
    ASSERT_EQ(result.picture->pixels.size(), 8u);
    for (int x = 0; x < 4; ++x) {
        // The light row is last in the source, so it fills bytes 0 to 3 of the result and the dark
        // one bytes 4 to 7.
        EXPECT_NEAR(result.picture->pixels[x], 230, kJpegTolerance);
        EXPECT_NEAR(result.picture->pixels[4 + x], 20, kJpegTolerance);
    }
}

TEST(PictureFiles, CmykJpegIsRefused) {
    TempFolder folder;
    const Bytes cmyk(8 * 8 * 4, 100);
    const Bytes jpeg = encodeJpeg(cmyk, 8, 8, TJPF_CMYK, TJSAMP_444);
    // If the encoder failed, the file would be empty and refused for another reason, and the test
    // would no longer be about colours.
    ASSERT_FALSE(jpeg.empty());
    writeFile(folder / "print.jpg", jpeg);
    const DecodeResult result = decodePicture((folder / "print.jpg").string());
    EXPECT_FALSE(result.picture);
    EXPECT_NE(result.error.find("CMYK"), std::string::npos) << result.error;
}

// A partly readable picture counts as no picture. JPEG decoders can fill in missing rows and give
// just a warning, so the JPEG cuts check that such a result is not passed on.
TEST(PictureFiles, TruncatedFilesAreRefused) {
    TempFolder folder;
    // Noise, so that the compressed data is long enough to be cut in many places.
    const Bytes noise = rgbaNoise(64, 64);
    const Bytes jpeg = encodeJpeg(noise, 64, 64, TJPF_RGBA, TJSAMP_420);
    const Bytes png = encodePng(noise, 64, 64);
    for (const double kept : {0.05, 0.5, 0.9}) {
        for (const auto& [name, bytes] :
             {std::pair{"cut.jpg", &jpeg}, std::pair{"cut.png", &png}}) {
            // The product is rounded down to whole bytes: a file of 1001 bytes kept at 0.5 gives
            // 500.
            const auto end = bytes->begin() + static_cast<long>(bytes->size() * kept);
            writeFile(folder / name, Bytes(bytes->begin(), end));
            const DecodeResult result = decodePicture((folder / name).string());
            EXPECT_FALSE(result.picture) << name << " cut at " << kept;
        }
    }
    // The same files whole do decode, so the cuts are what is refused.
    writeFile(folder / "whole.jpg", jpeg);
    writeFile(folder / "whole.png", png);
    EXPECT_TRUE(decodePicture((folder / "whole.jpg").string()).picture);
    EXPECT_TRUE(decodePicture((folder / "whole.png").string()).picture);
}

// The content has to match the extension: a valid PNG named .jpg is refused, and so is a valid
// JPEG named .png. Empty files, a folder and a missing file take the same way out, with no picture
// and a non-empty error.
TEST(PictureFiles, FileThatIsNotWhatItsNameSaysIsRefused) {
    TempFolder folder;
    const Bytes jpeg = encodeJpeg(rgbPicture(3, 2), 3, 2, TJPF_RGB, TJSAMP_444);
    const Bytes png = encodePng(Bytes(2 * 2 * 4, 255), 2, 2);
    const std::string text = "not a picture at all";
    writeFile(folder / "png-inside.jpg", png);
    writeFile(folder / "jpeg-inside.png", jpeg);
    writeFile(folder / "text.png", Bytes(text.begin(), text.end()));
    writeFile(folder / "text.jpg", Bytes(text.begin(), text.end()));
    writeFile(folder / "empty.jpg", {});
    writeFile(folder / "empty.png", {});
    // A directory with a picture's extension gets past any check of the name, so the refusal has
    // to come from reading it.
    std::filesystem::create_directory(folder / "folder.png");
    for (const char* name : {"png-inside.jpg", "jpeg-inside.png", "text.png", "text.jpg",
                             "empty.jpg", "empty.png", "folder.png", "missing.jpg"}) {
        const DecodeResult result = decodePicture((folder / name).string());
        EXPECT_FALSE(result.picture) << name;
        EXPECT_FALSE(result.error.empty()) << name;
    }
}

TEST(PictureFiles, OversizedPngIsRefusedFromItsHeader) {
    TempFolder folder;
    // The claimed size is 10,000,000,000 pixels, or 40 GB as RGBA. The error text is checked as
    // well, because a file refused for its missing data would also give no picture.
    writeFile(folder / "huge.png", pngClaimingSize(100000, 100000));
    const DecodeResult huge = decodePicture((folder / "huge.png").string());
    EXPECT_FALSE(huge.picture);
    EXPECT_NE(huge.error.find("too large"), std::string::npos) << huge.error;

    // Within the pixel limit, but four times beyond it once padded to powers of two.
    writeFile(folder / "padded.png", pngClaimingSize(8193, 8191));
    // 8193 x 8191 is 67,108,863 pixels, one fewer than 8192 x 8192, but a side of 8193 rounds up
    // to 16384. The first flag is true here and false in the other decodePng calls, which give the
    // picture at its own size.
    const DecodeResult padded = decodePng((folder / "padded.png").string(), true, false);
    EXPECT_FALSE(padded.picture);
    EXPECT_NE(padded.error.find("too large"), std::string::npos) << padded.error;
}

TEST(PictureFiles, PalettePngDecodesToRgba) {
    TempFolder folder;
    // The second entry is half transparent. The third is fully transparent yet keeps its green of
    // 200, so the comparison also shows that the colour under a zero alpha survives decoding.
    const std::uint8_t palette[3][4] = {{255, 0, 0, 255}, {0, 0, 255, 128}, {0, 200, 0, 0}};
    lodepng::State state;
    // lodepng keeps two colour descriptions, one for the buffer handed in and one for the file
    // written. Both need the same palette, or the indices would be converted or the encoding fail.
    for (LodePNGColorMode* mode : {&state.info_raw, &state.info_png.color}) {
        mode->colortype = LCT_PALETTE;
        mode->bitdepth = 8;
        for (const auto& entry : palette) {
            lodepng_palette_add(mode, entry[0], entry[1], entry[2], entry[3]);
        }
    }
    // Left on, automatic conversion lets lodepng choose another colour type for the file, and the
    // palette path of the decoder might not be reached.
    state.encoder.auto_convert = 0;
    const Bytes indices = {0, 1, 2, 2, 1, 0}; // 3 x 2, top row first
    Bytes png;
    ASSERT_EQ(lodepng::encode(png, indices.data(), 3, 2, state), 0u);
    writeFile(folder / "palette.png", png);

    const DecodeResult topDown = decodePng((folder / "palette.png").string(), false, false);
    const DecodeResult bottomUp = decodePicture((folder / "palette.png").string());
    ASSERT_TRUE(topDown.picture) << topDown.error;
    ASSERT_TRUE(bottomUp.picture) << bottomUp.error;
    ASSERT_EQ(topDown.picture->pixels.size(), 3u * 2 * 4);
    ASSERT_EQ(bottomUp.picture->pixels.size(), 3u * 2 * 4);
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 3; ++x) {
            const std::uint8_t* want = palette[indices[row * 3 + x]];
            const Bytes got(topDown.picture->pixels.begin() + (row * 3 + x) * 4,
                            topDown.picture->pixels.begin() + (row * 3 + x + 1) * 4);
            // Row r of the file is row 1 - r in the bottom-up buffer. For row 0 and x 1, got
            // covers bytes 4 to 7 and flipped bytes 16 to 19; both hold palette entry 1.
            const Bytes flipped(bottomUp.picture->pixels.begin() + ((1 - row) * 3 + x) * 4,
                                bottomUp.picture->pixels.begin() + ((1 - row) * 3 + x + 1) * 4);
            EXPECT_EQ(got, Bytes(want, want + 4)) << "row " << row << " x " << x;
            EXPECT_EQ(flipped, got);
        }
    }
}

// The scale is the first of whole, half, quarter and eighth that fits in 64. At 300 wide a quarter
// is still 75, so an eighth is taken: 37.5 rounds up to 38 and 200 gives 25. For 100 x 60 a scale
// of 5/8 would fit too, as 63 x 38, but the half is what is expected.
TEST(PictureFiles, JpegBeyondTheSideLimitIsDecodedScaledDown) {
    TempFolder folder;
    const JpegSideLimitGuard limit(64);
    struct Case {
        int width, height, decodedWidth, decodedHeight;
    } cases[] = {
        {64, 40, 64, 40},   // fits as it is
        {100, 60, 50, 30},  // a half
        {300, 200, 38, 25}, // an eighth, rounded up
    };
    for (const Case& c : cases) {
        Bytes grey(static_cast<std::size_t>(c.width) * c.height, 90);
        writeFile(folder / "big.jpg", encodeJpeg(grey, c.width, c.height, TJPF_GRAY, TJSAMP_GRAY));
        const DecodeResult result = decodePicture((folder / "big.jpg").string());
        ASSERT_TRUE(result.picture) << result.error;
        EXPECT_EQ(result.picture->width, c.decodedWidth) << c.width;
        EXPECT_EQ(result.picture->height, c.decodedHeight) << c.width;
        EXPECT_EQ(result.picture->pixels.size(),
                  static_cast<std::size_t>(c.decodedWidth) * c.decodedHeight);
    }
    // Beyond an eighth of the limit there is no smaller scale: refused.
    Bytes grey(600 * 8, 90);
    // An eighth of 600 is 75, still over 64. The widest picture that fits at that scale is 8 * 64
    // = 512 pixels.
    writeFile(folder / "wide.jpg", encodeJpeg(grey, 600, 8, TJPF_GRAY, TJSAMP_GRAY));
    EXPECT_FALSE(decodePicture((folder / "wide.jpg").string()).picture);
}

TEST(PictureFiles, SavedPngReadsBackTopRowFirst) {
    TempFolder folder;
    Bytes rgba(5 * 3 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        // Multiplying by 7 modulo 256 gives 60 different values for the 60 bytes, so swapped rows,
        // columns or channels cannot go unnoticed. Alpha varies too and has to come back
        // unchanged.
        rgba[i] = static_cast<std::uint8_t>(i * 7);
    }
    const std::string path = (folder / "saved.png").string();
    ASSERT_TRUE(savePng(path, rgba.data(), 5, 3));
    const DecodeResult result = decodePng(path, false, false);
    ASSERT_TRUE(result.picture) << result.error;
    EXPECT_EQ(result.picture->width, 5);
    EXPECT_EQ(result.picture->height, 3);
    EXPECT_EQ(result.picture->pixels, rgba);
    // savePng does not create the folder it is asked to write into; it reports the failure by
    // returning false.
    EXPECT_FALSE(savePng((folder / "no-such-folder" / "x.png").string(), rgba.data(), 5, 3));
}

// Each refusal carries a PictureProblem besides its error text, and pictureProblemSentence turns
// the problem and the path into the words expected here. The sentence quotes the file name without
// its folders.
TEST(PictureFiles, EveryRefusedFileGivesItsReasonAsOnePlainSentence) {
    TempFolder folder;
    const Bytes png = encodePng(rgbaNoise(64, 64), 64, 64);
    const std::string text = "Dear diary, today I drew a race track.";
    const Bytes cmyk = encodeJpeg(Bytes(8 * 8 * 4, 100), 8, 8, TJPF_CMYK, TJSAMP_444);
    const Bytes jpeg = encodeJpeg(rgbaNoise(64, 64), 64, 64, TJPF_RGBA, TJSAMP_420);
    // Two cases show which check decides. The .txt file holds a whole, valid PNG, so its name
    // alone makes it WrongKind. The wide picture claims 16384 x 4096, exactly as many pixels as
    // 8192 x 8192, so counting pixels would not tell it from the largest size the sentence allows.
    struct Case {
        const char* name;
        Bytes content;
        PictureProblem problem;
        const char* because;
    } cases[] = {
        {"diary.png", Bytes(text.begin(), text.end()), PictureProblem::NotAPicture,
         "it is not really a PNG or JPEG picture inside"},
        {"diary.jpg", Bytes(text.begin(), text.end()), PictureProblem::NotAPicture,
         "it is not really a PNG or JPEG picture inside"},
        {"empty.png", {}, PictureProblem::Empty, "the file is empty"},
        {"cut.png", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2)),
         PictureProblem::Truncated, "the file is cut short, so part of the picture is missing"},
        {"cut.jpg", Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2)),
         PictureProblem::Truncated, "the file is cut short, so part of the picture is missing"},
        {"bad-crc.png", pngWithBadChecksum(png), PictureProblem::Damaged, "the file is damaged"},
        {"print.jpg", cmyk, PictureProblem::PrintColours,
         "its colours are stored for printing (CMYK); save it again as an ordinary picture "
         "first"},
        {"wide.png", pngClaimingSize(16384, 4096), PictureProblem::TooLarge,
         "it is too large; make it at most 8192 pixels wide and high first"},
        {"notes.txt", png, PictureProblem::WrongKind,
         "only .jpg, .jpeg and .png pictures can be loaded"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path path = folder / c.name;
        writeFile(path, c.content);
        const DecodeResult result = decodePicture(path.string());
        EXPECT_FALSE(result.picture) << c.name;
        // The problem is compared before the sentence, and the decoder's own error text is printed
        // when it differs, which shows which check fired.
        EXPECT_EQ(result.problem, c.problem) << c.name << ": " << result.error;
        EXPECT_EQ(pictureProblemSentence(path.string(), result.problem),
                  std::string("\"") + c.name +
                      "\" is not a picture Quillory can read: " + c.because + ".")
            << c.name;
    }
    // A file that cannot be read at all is kept apart from an empty one: a missing path and a
    // folder are both Unreadable, not Empty or NotAPicture.
    const DecodeResult missing = decodePicture((folder / "gone.png").string());
    EXPECT_EQ(missing.problem, PictureProblem::Unreadable) << missing.error;
    std::filesystem::create_directory(folder / "folder.jpg");
    EXPECT_EQ(decodePicture((folder / "folder.jpg").string()).problem, PictureProblem::Unreadable);
    // Without a problem there is no sentence at all, not one with a blank reason.
    EXPECT_EQ(pictureProblemSentence("/a/b/c.png", PictureProblem::None), "");
}

// 13 x 7 is not a multiple of the 8 x 8 interlacing pattern, so the passes end in incomplete
// blocks. Both variants are compared with the decoded plain file, which has the same bottom-up
// order.
TEST(PictureFiles, InterlacedAndSixteenBitPngsDecodeLikeThePlainOne) {
    TempFolder folder;
    const Bytes rgba = rgbaNoise(13, 7);
    Bytes sixteen;
    for (const std::uint8_t byte : rgba) {
        // Repeating the byte makes the reduction to 8 bits exact: 200 becomes 51400, whose high
        // byte is 200 and which divided by 257 is 200 again.
        sixteen.insert(sixteen.end(), {byte, byte}); // big-endian: byte * 257
    }
    lodepng::State interlaced;
    interlaced.info_png.interlace_method = 1;
    lodepng::State wide;
    wide.info_raw.bitdepth = 16;
    wide.info_png.color.bitdepth = 16;
    // These samples carry no more than 8 bits of information, so automatic conversion would store
    // them as 8-bit and the file would no longer test 16-bit input.
    wide.encoder.auto_convert = 0;
    Bytes interlacedPng;
    Bytes widePng;
    ASSERT_EQ(lodepng::encode(interlacedPng, rgba.data(), 13, 7, interlaced), 0u);
    ASSERT_EQ(lodepng::encode(widePng, sixteen.data(), 13, 7, wide), 0u);
    writeFile(folder / "plain.png", encodePng(rgba, 13, 7));
    writeFile(folder / "interlaced.png", interlacedPng);
    writeFile(folder / "sixteen.png", widePng);
    const DecodeResult plain = decodePicture((folder / "plain.png").string());
    ASSERT_TRUE(plain.picture) << plain.error;
    for (const char* name : {"interlaced.png", "sixteen.png"}) {
        const DecodeResult result = decodePicture((folder / name).string());
        ASSERT_TRUE(result.picture) << name << ": " << result.error;
        EXPECT_EQ(result.picture->pixels, plain.picture->pixels) << name;
    }
    // Bottom-up: the file's top row is the buffer's last.
    EXPECT_EQ(Bytes(plain.picture->pixels.end() - 13 * 4, plain.picture->pixels.end()),
              Bytes(rgba.begin(), rgba.begin() + 13 * 4));
}

TEST(PictureFiles, ADecodedPictureBecomesATextureInItsOwnBuffer) {
    TempFolder folder;
    // 3 x 2 RGBA, and a 3 x 2 grey JPEG: each is centred on a 4 x 4 square, top row first.
    const Bytes rgba = rgbaNoise(3, 2);
    writeFile(folder / "small.png", encodePng(rgba, 3, 2));
    DecodeResult result = decodePicture((folder / "small.png").string());
    ASSERT_TRUE(result.picture) << result.error;
    // Noted before the move, since a moved vector keeps its storage. The picture needs 24 bytes
    // and the square 64, so the equal address below requires the decoder's buffer to have had room
    // for the square already.
    const std::uint8_t* buffer = result.picture->pixels.data();
    const std::vector<std::uint8_t> square =
        layOutAsTexture(std::move(*result.picture), 4, 4, 0, 1);
    ASSERT_EQ(square.size(), 4u * 4 * 4);
    EXPECT_EQ(square.data(), buffer) << "laid out where it was decoded";
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const std::uint8_t* p = &square[(static_cast<std::size_t>(y) * 4 + x) * 4];
            const bool inside = x < 3 && y >= 1 && y < 3;
            // The picture sits at left 0, top 1, so column 3 and rows 0 and 3 are transparent
            // black. At x 2, y 1 the wanted bytes are 8 to 11 of the source, the last pixel of its
            // top row.
            const Bytes want = inside ? Bytes(rgba.begin() + ((y - 1) * 3 + x) * 4,
                                              rgba.begin() + ((y - 1) * 3 + x + 1) * 4)
                                      : Bytes(4, 0);
            EXPECT_EQ(Bytes(p, p + 4), want) << "x " << x << " y " << y;
        }
    }

    const Bytes grey = {10, 20, 30, 40, 50, 60};
    // Built by hand, so the grey values can be compared exactly, without JPEG loss. The buffer
    // starts with the bottom row, and the layout has to turn it over while widening each pixel
    // from one byte to four.
    DecodedPicture greyPicture{3, 2, 1, {40, 50, 60, 10, 20, 30}}; // bottom-up
    const std::vector<std::uint8_t> greySquare =
        layOutAsTexture(std::move(greyPicture), 4, 4, 1, 2);
    ASSERT_EQ(greySquare.size(), 4u * 4 * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const std::uint8_t* p = &greySquare[(static_cast<std::size_t>(y) * 4 + x) * 4];
            const bool inside = x >= 1 && y >= 2;
            // At left 1, top 2 the first covered pixel is x 1, y 2, which reads grey[0] = 10,
            // stored at index 3 of the bottom-up buffer. Covered pixels become opaque; the others
            // stay all zero.
            const std::uint8_t g = inside ? grey[static_cast<std::size_t>((y - 2) * 3 + x - 1)] : 0;
            EXPECT_EQ(Bytes(p, p + 4), inside ? (Bytes{g, g, g, 255}) : Bytes(4, 0))
                << "x " << x << " y " << y;
        }
    }
    // A place the picture does not fit in gives nothing.
    DecodedPicture wide{3, 2, 4, rgba};
    // Three columns starting at 2 would end at 5, past the width of 4. The picture is not clipped;
    // the result is empty.
    EXPECT_TRUE(layOutAsTexture(std::move(wide), 4, 4, 2, 0).empty());
}

TEST(PictureFiles, BothCompressorsWriteTheSamePixels) {
    TempFolder folder;
    const Bytes rgba = rgbaNoise(40, 30);
    for (const PngCompressor compressor : {PngCompressor::LodePng, PngCompressor::Libdeflate}) {
        // savePng has no parameter for the compressor, so it is chosen through this process-wide
        // setting. The compressed bytes may differ between the two; only the decoded pixels have
        // to agree.
        setPngCompressor(compressor);
        const std::string path = (folder / "saved.png").string();
        ASSERT_TRUE(savePng(path, rgba.data(), 40, 30));
        const DecodeResult result = decodePng(path, false, false);
        ASSERT_TRUE(result.picture) << result.error;
        EXPECT_EQ(result.picture->pixels, rgba);
    }
    // The setting outlives the test, so it is put on Libdeflate explicitly and does not depend on
    // the order of the loop.
    setPngCompressor(PngCompressor::Libdeflate);
}

// The open dialog runs the desktop's chooser program; these tests put a stub "zenity" first
// (and alone) on PATH.
class PictureChooser : public ::testing::Test {
protected:
    // A zenity that records its arguments, wanders off to another folder, prints `output` and
    // ends with `exitCode`.
    void writeStub(const std::string& output, int exitCode) {
        const std::filesystem::path stub = folder / "zenity";
        std::ofstream script(stub);
        // The arguments are saved one per line before the change of folder. The output stands in
        // single quotes, so it must not contain one itself. The shell is named by its full path
        // and the script uses shell built-ins, so it runs even when PATH holds nothing but this
        // folder.
        script << "#!/bin/sh\n"
               << "for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > '"
               << (folder / "arguments.txt").string() << "'\n"
               << "cd /\n"
               << "printf '%s\\n' '" << output << "'\n"
               << "exit " << exitCode << "\n";
        // Closing flushes the text and releases the file; Linux refuses to execute a file that is
        // still open for writing.
        script.close();
        // A newly created file has no execute permission, and without it the chooser could not be
        // started.
        std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
    }

    TempFolder folder;
};

TEST_F(PictureChooser, ReturnsTheChosenPathWithTheFourFilters) {
    writeStub("/home/child/drawing.jpg", 0);
    const PathGuard path(folder.path().string());
    const std::filesystem::path before = std::filesystem::current_path();

    const std::optional<std::string> chosen = chooseOpenPicture();
    ASSERT_TRUE(chosen);
    // The stub ends its output with a newline, so equality also shows that the newline is removed
    // from the path.
    EXPECT_EQ(*chosen, "/home/child/drawing.jpg");
    EXPECT_EQ(std::filesystem::current_path(), before);

    const std::string arguments = readText(folder / "arguments.txt");
    const std::vector<std::string> filters = {"jpg Files (*.jpg) | *.jpg",
                                              "jpeg Files (*.jpeg) | *.jpeg",
                                              "png Files (*.png) | *.png", "All Files (*.*) | *"};
    // Each search starts behind the previous match, so the filters must appear in this order and
    // not merely be present.
    std::size_t from = 0;
    for (const std::string& filter : filters) {
        const std::size_t at = arguments.find(filter, from);
        ASSERT_NE(at, std::string::npos) << filter << " missing or out of order in\n" << arguments;
        from = at + filter.size();
    }
    EXPECT_EQ(arguments.find("--save"), std::string::npos);
}

TEST_F(PictureChooser, CancelledChooserGivesNothing) {
    // The stub still prints a bare newline here, which must not be taken for a chosen path.
    writeStub("", 1);
    const PathGuard path(folder.path().string());
    EXPECT_FALSE(chooseOpenPicture());
}

// A chooser that changes the process's current directory, as a system dialog may.
class WanderingChooser : public FileChooser {
public:
    WanderingChooser(std::filesystem::path to, ChooserOutcome outcome)
        : target(std::move(to)), result(outcome) {}
    // The folder changes inside the test process itself. The stub's cd cannot show this, because
    // it runs in a child process and leaves the parent's folder alone.
    ChooserResult choose(const FileDialogRequest&) override {
        std::filesystem::current_path(target);
        return {result, result == ChooserOutcome::Chosen ? (target / "x.png").string() : ""};
    }

private:
    std::filesystem::path target;
    ChooserOutcome result;
};

TEST_F(PictureChooser, CurrentDirectoryIsRestoredAfterTheDialog) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::create_directory(folder / "elsewhere");
    // Cancelling is tried as well as choosing, since the folder has to be restored even when no
    // path is returned.
    for (const ChooserOutcome outcome : {ChooserOutcome::Chosen, ChooserOutcome::Cancelled}) {
        WanderingChooser chooser(folder / "elsewhere", outcome);
        const std::optional<std::string> chosen = showFileDialog({}, chooser);
        EXPECT_EQ(chosen.has_value(), outcome == ChooserOutcome::Chosen);
        EXPECT_EQ(std::filesystem::current_path(), before);
    }
    // A failed EXPECT does not stop the test, so this keeps the process out of a folder that
    // belongs to this test.
    std::filesystem::current_path(before);
}

TEST_F(PictureChooser, MissingChooserGivesNothingAndIsReportedOnce) {
    std::filesystem::create_directory(folder / "empty");
    // PATH points at an empty folder, so no chooser program can be found. Both calls are made
    // within one capture of stderr, which lets the test count the reports across them.
    const PathGuard path((folder / "empty").string());
    testing::internal::CaptureStderr();
    const bool first = chooseOpenPicture().has_value();
    const bool second = chooseOpenPicture().has_value();
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    const std::string report = "cannot show a file chooser";
    const std::size_t at = messages.find(report);
    ASSERT_NE(at, std::string::npos) << messages;
    // Searching on from the end of the first report finds nothing if the second call stayed
    // silent.
    EXPECT_EQ(messages.find(report, at + report.size()), std::string::npos) << messages;
}

// Answers a dialog with the path it was given.
class ChoosingChooser : public FileChooser {
public:
    // Inside the parentheses, path is the parameter; outside them it is the member being
    // initialised.
    explicit ChoosingChooser(std::string path) : path(std::move(path)) {}
    ChooserResult choose(const FileDialogRequest&) override {
        return {ChooserOutcome::Chosen, path};
    }

private:
    std::string path;
};

// The default extension is added unless the name already ends in it, in either case shown. Only
// the very end counts: a name ending in .png.jpg becomes .png.jpg.png.
TEST_F(PictureChooser, ASavedNameGetsTheDefaultExtensionUnlessItEndsInIt) {
    // The folder must really exist: without its trailing slash, its path looks just like a file
    // name without an extension, and only the disk tells them apart.
    std::filesystem::create_directory(folder / "entries");
    const std::string entries = (folder / "entries").string();
    struct Case {
        std::string typed;
        std::string saved;
    };
    const Case cases[] = {
        {"/home/child/racetrack", "/home/child/racetrack.png"},
        {"/home/child/racetrack.png", "/home/child/racetrack.png"},
        {"/home/child/racetrack.PNG", "/home/child/racetrack.PNG"},
        // Another extension is part of the name: the picture must still end in .png.
        {"/home/child/race.track", "/home/child/race.track.png"},
        {"/home/child/racetrack.png.jpg", "/home/child/racetrack.png.jpg.png"},
        // A folder is no file name: it is left for the writer to refuse.
        {entries, entries},
        {entries + "/", entries + "/"},
    };
    // The default extension is given without a dot; the dialog code adds the dot along with it.
    FileDialogRequest request{
        true, "Save racetrack file", {{"png Files (*.png)", "*.png"}}, "png", "", ""};
    for (const Case& c : cases) {
        ChoosingChooser chooser(c.typed);
        // The optional is compared directly with the string, so a dialog that gave no path would
        // fail as well.
        EXPECT_EQ(showFileDialog(request, chooser), c.saved) << c.typed;
    }
    // An open dialog adds nothing.
    request.save = false;
    // The request still carries the default extension, so leaving the name alone depends on the
    // save flag. For opening, an added ending would name a different file from the one picked.
    ChoosingChooser chooser("/home/child/racetrack");
    EXPECT_EQ(showFileDialog(request, chooser), "/home/child/racetrack");
}

// Both command lines are built from the same request without running a program. A folder with no
// name ends in a slash, which marks it as a folder to start in. Opening drops the suggested name,
// so a request with just a name has no start at all.
TEST(FileChooserArguments, ADialogStartsInTheFolderAskedFor) {
    struct Case {
        bool save;
        const char* folder;
        const char* name;
        const char* start; // zenity's --filename, kdialog's starting path; empty: none given
    };
    const Case cases[] = {
        {true, "/home/ada/Pictures", "", "/home/ada/Pictures/"},
        {true, "/home/ada/Pictures", "entry.png", "/home/ada/Pictures/entry.png"},
        {true, "", "entry.png", "entry.png"},
        {true, "", "", ""},
        {false, "/home/ada/Pictures", "entry.png", "/home/ada/Pictures/"},
        {false, "", "entry.png", ""},
    };
    for (const Case& c : cases) {
        FileDialogRequest request;
        request.save = c.save;
        request.initialFolder = c.folder;
        request.initialName = c.name;
        const std::vector<std::string> zenity = zenityArguments(request);
        const std::vector<std::string> kdialog = kdialogArguments(request);
        const std::string start = c.start;
        const std::string zenityStart = "--filename=" + start;
        SCOPED_TRACE(std::string(c.folder) + " | " + c.name + (c.save ? " (save)" : " (open)"));
        // Counted, not just searched for: with no start the option must be absent altogether, as
        // an empty --filename= would still be an argument, and otherwise it must appear once.
        EXPECT_EQ(std::count_if(zenity.begin(), zenity.end(),
                                [](const std::string& a) { return a.starts_with("--filename="); }),
                  start.empty() ? 0 : 1);
        if (!start.empty()) {
            EXPECT_NE(std::find(zenity.begin(), zenity.end(), zenityStart), zenity.end());
        }
        // kdialog takes the starting path right after the kind of dialog.
        const auto kind = std::find_if(kdialog.begin(), kdialog.end(), [](const std::string& a) {
            return a == "--getsavefilename" || a == "--getopenfilename";
        });
        ASSERT_NE(kind, kdialog.end());
        // Checked before the next element is read, since the kind of dialog could be the last
        // argument.
        ASSERT_NE(kind + 1, kdialog.end());
        // kdialog reads its arguments by position, so the place is filled with the current folder
        // when no start is asked for; left out, the filter after it would be read as the path.
        EXPECT_EQ(*(kind + 1), start.empty() ? "." : start);
    }
}
