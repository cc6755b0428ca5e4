/*
 * Drives saveToChosenFile with a chooser that answers without a dialog and a writer that goes
 * through writeFileAtomically. A byte budget makes one write fail, and stderr is captured to see
 * whether the user is told. The outcomes covered are a failed write over an old file, a successful
 * save and a cancelled choice.
 */
#include "platform/SaveFailure.h"
#include "platform/AtomicFile.h"
#include "support/SaveMessages.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Chooses the path it was given, or nothing.
class FixedChooser : public FileChooser {
public:
    explicit FixedChooser(std::optional<fs::path> path) : path(std::move(path)) {}
    ChooserResult choose(const FileDialogRequest&) override {
        if (!path) {
            return {ChooserOutcome::Cancelled, {}};
        }
        return {ChooserOutcome::Chosen, path->string()};
    }

private:
    std::optional<fs::path> path;
};

std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Writes a competition entry's bytes the way every project file is written.
bool writeEntry(const fs::path& path) {
    const std::string entry = "a whole competition entry";
    return writeFileAtomically(path,
                               {reinterpret_cast<const std::uint8_t*>(entry.data()), entry.size()});
}

class SaveFailureTest : public ::testing::Test {
protected:
    FileDialogRequest request{
        true, "Save vehicle file", {{"png Files (*.png)", "*.png"}}, "png", "", ""};
    TempFolder folder;
};

} // namespace

TEST_F(SaveFailureTest, AFailedSaveIsShownOnceAndTheOldFileStays) {
    const fs::path chosen = folder / "my car.png";
    std::ofstream(chosen) << "last year's entry";
    // The chosen name has no ending; png must be added to it for the old "my car.png" to be the
    // target.
    FixedChooser chooser(folder / "my car");

    testing::internal::CaptureStderr();
    // The entry is 25 bytes long, so a budget of 4 makes the write fail part-way.
    setAtomicWriteByteBudgetForTesting(4);
    const std::optional<fs::path> saved = saveToChosenFile(request, chooser, "vehicle", writeEntry);
    // Lifted before the checks, because the budget holds until it is reset and would make later
    // writes fail too.
    setAtomicWriteByteBudgetForTesting(std::nullopt);
    const std::string messages = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(saved);
    EXPECT_EQ(occurrences(messages, "could not be saved"), 1u) << messages;
    EXPECT_NE(messages.find("Your vehicle could not be saved as \"my car.png\""), std::string::npos)
        << messages;
    EXPECT_EQ(readText(chosen), "last year's entry");
}

TEST_F(SaveFailureTest, ASavedOrCancelledFileShowsNothing) {
    testing::internal::CaptureStderr();
    FixedChooser chosen(folder / "track.png");
    const std::optional<fs::path> saved =
        saveToChosenFile(request, chosen, "race track", writeEntry);
    FixedChooser cancelled(std::nullopt);
    // The flag shows whether the writer ran at all: an empty result alone would look the same
    // after a failed write.
    bool written = false;
    const std::optional<fs::path> nothing =
        saveToChosenFile(request, cancelled, "race track", [&written](const fs::path&) {
            written = true;
            return false;
        });
    const std::string messages = testing::internal::GetCapturedStderr();

    // Stops here if nothing was saved, as reading an empty optional on the next line would be
    // undefined.
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, folder / "track.png");
    EXPECT_EQ(readText(folder / "track.png"), "a whole competition entry");
    EXPECT_FALSE(nothing);
    EXPECT_FALSE(written);
    EXPECT_EQ(messages, "");
}
