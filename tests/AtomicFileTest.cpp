/*
 * Checks that writeFileAtomically replaces a file completely or leaves it as it was. Each test
 * writes into its own temporary folder, then reads back the contents and the list of names there,
 * which would reveal a leftover temporary file. A full disk is imitated with a byte budget that
 * holds for later writes too, so it has to be lifted again.
 */
#include "platform/AtomicFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace {

// A file that cannot be opened reads as an empty string.
std::string readText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    // The span does not own the bytes. A temporary string lasts until the end of the full
    // expression, so passing the result straight to a call works, but storing it would not.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Only the files a test wrote itself: no temporary file is left behind.
std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

} // namespace

TEST(AtomicFile, ReplacesTheOldFileWholeAndLeavesNoTemporaryFile) {
    TempFolder folder;
    const std::filesystem::path file = folder / "metaData.mdt";
    ASSERT_TRUE(writeFileAtomically(file, bytesOf("old contents")));
    // Shorter than the old text on purpose: overwriting in place would leave "new contents".
    ASSERT_TRUE(writeFileAtomically(file, bytesOf("new")));
    EXPECT_EQ(readText(file), "new");
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"metaData.mdt"});
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // The umask can only be read by setting it, so it is put back at once. With a mask of 022 the
    // file must have mode 0644; a temporary file's private 0600 would fail.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666u & ~mask);
}

TEST(AtomicFile, FullDiskKeepsTheOldFileAndReportsWhy) {
    TempFolder folder;
    const std::filesystem::path file = folder / "landscape.png";
    ASSERT_TRUE(writeFileAtomically(file, bytesOf("the child's picture")));

    // Five bytes run out inside the 25 byte picture, so the write fails midway.
    setAtomicWriteByteBudgetForTesting(5);
    std::string error;
    const bool written = writeFileAtomically(file, bytesOf("a much longer new picture"), &error);
    // Lifted before the checks, so that a failing one cannot leave the budget in force.
    setAtomicWriteByteBudgetForTesting(std::nullopt);

    EXPECT_FALSE(written);
    EXPECT_NE(error.find("landscape.png"), std::string::npos) << error;
    EXPECT_EQ(readText(file), "the child's picture");
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"landscape.png"});
}

TEST(AtomicFile, MissingFolderIsAFailureNotACrash) {
    TempFolder folder;
    std::string error;
    // The parent folder is not created on the way; the call returns false and fills in the error.
    EXPECT_FALSE(writeFileAtomically(folder / "gone" / "file.txt", bytesOf("x"), &error));
    EXPECT_FALSE(error.empty());
}
