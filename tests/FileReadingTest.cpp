/*
 * Checks two ways of loading bytes from disk: a whole file under a size limit, and just the first
 * bytes of one. Each test fills its own temporary folder with ordinary files, pipes or links, then
 * compares the outcome, the bytes and, for refused whole reads, part of the error text. A pipe
 * must be refused at once, since no writer ever opens it.
 */
#include "platform/FileReading.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The unnamed stream is closed at the end of the statement, so the text is in the file before a
// test reads it.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(FileReading, OnlyPlainFilesWithinTheLimitAreRead) {
    TempFolder folder;
    writeText(folder / "plain", "twelve bytes");
    fs::create_directory(folder / "folder");
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_symlink(folder / "plain", folder / "link");
    struct Case {
        const char* name;
        std::uintmax_t limit;
        Links links;
        bool read;
        const char* error;
    };
    // The limit is inclusive: the twelve bytes pass at 12 and fail at 11.
    const Case cases[] = {{"plain", 12, Links::Refuse, true, ""},
                          {"plain", 11, Links::Follow, false, "is too large"},
                          {"missing", 100, Links::Follow, false, "is missing"},
                          {"folder", 100, Links::Follow, false, "is not a plain file"},
                          // Opening a pipe for reading would wait for a writer for ever.
                          {"pipe", 100, Links::Follow, false, "is not a plain file"},
                          {"link", 100, Links::Follow, true, ""},
                          {"link", 100, Links::Refuse, false, "is a link"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes;
        std::string error;
        EXPECT_EQ(readWholeFile(folder / c.name, c.limit, bytes, error, c.links), c.read);
        if (c.read) {
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "twelve bytes");
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST(FileReading, TheStartOfAFileIsAtMostWhatItHolds) {
    TempFolder folder;
    writeText(folder / "short", "abc");
    Bytes bytes;
    std::string error;
    // One vector serves both reads, so the second must replace its contents: appending would give
    // "ababc".
    ASSERT_TRUE(readFileStart(folder / "short", 2, bytes, error));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "ab");
    ASSERT_TRUE(readFileStart(folder / "short", 33, bytes, error));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(readFileStart(folder / "pipe", 33, bytes, error));
}
