/*
 * Runs offerSampleProjects over an installation's samples and a user's folder, both built inside a
 * temporary folder, then looks at what reached Projects and at the list of names already offered.
 * A test alters the user's side, makes the call, and compares folders, file contents and the
 * returned bool. Calling it again on the same folders stands for the next start of the program,
 * with the list file carrying what was offered from one call to the next.
 */
#include "projects/SampleOffer.h"
#include "platform/Folders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

constexpr const char* kTrack = "2016-03-12_00001";
constexpr const char* kBee = "2016-04-25_00001_vehicle";
constexpr const char* kGrass = "grass_texture";

// A missing file gives an empty string.
std::string readText(const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// An installation's samples and a user's folder, side by side.
class SampleOfferTest : public ::testing::Test {
protected:
    // Both user folders must exist before a test body runs, as some tests write straight into them
    // and a stream makes no folders.
    void SetUp() override {
        addSample(kTrack);
        addSample(kBee);
        fs::create_directories(user / "Projects");
        fs::create_directories(user / "RecycleBin");
    }

    void addSample(const std::string& name) {
        fs::create_directories(samples / name / "parts");
        std::ofstream(samples / name / "metaData.mdt") << "sample " << name;
        std::ofstream(samples / name / "parts" / "landscape.png") << "picture of " << name;
    }

    Names projects() const { return listSubfolders(user / "Projects"); }
    std::string offeredList() const { return readText(user / kOfferedSamplesFile); }

    // root comes first because the two paths below are built from it, and members are initialised
    // in the order they are declared.
    TempFolder root;
    const fs::path samples = root / "share" / "Projects";
    const fs::path user = root / "data" / "quillory";
};

} // namespace

TEST_F(SampleOfferTest, TheFirstStartCopiesEverySampleWholeAndListsIt) {
    EXPECT_TRUE(offerSampleProjects(samples, user));
    EXPECT_EQ(projects(), (Names{kTrack, kBee}));
    EXPECT_EQ(readText(user / "Projects" / kBee / "parts" / "landscape.png"),
              std::string("picture of ") + kBee);
    EXPECT_EQ(offeredList(), std::string(kTrack) + "\n" + kBee + "\n");
    // No staging copy is left behind, listed or not.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(user / "Projects")) {
        ++entries;
    }
    EXPECT_EQ(entries, 2u);
}

TEST_F(SampleOfferTest, ASampleThrownAwayStaysAwayAndOneAddedLaterIsOffered) {
    ASSERT_TRUE(offerSampleProjects(samples, user));
    // The name stays in the list although the folder is gone, and that keeps the second call from
    // copying it again.
    fs::remove_all(user / "Projects" / kTrack);
    addSample(kGrass);
    EXPECT_TRUE(offerSampleProjects(samples, user));
    EXPECT_EQ(projects(), (Names{kBee, kGrass}));
    EXPECT_EQ(offeredList(), std::string(kTrack) + "\n" + kBee + "\n" + kGrass + "\n");
}

// A name found in either place is not copied over, yet it goes into the list and the call still
// returns true.
TEST_F(SampleOfferTest, AFolderOfTheSameNameInProjectsOrTheRecycleBinIsLeftAlone) {
    fs::create_directory(user / "RecycleBin" / kTrack);
    fs::create_directory(user / "Projects" / kBee);
    std::ofstream(user / "Projects" / kBee / "metaData.mdt") << "the child's own bee";
    EXPECT_TRUE(offerSampleProjects(samples, user));
    EXPECT_EQ(projects(), (Names{kBee}));
    EXPECT_EQ(readText(user / "Projects" / kBee / "metaData.mdt"), "the child's own bee");
    EXPECT_EQ(offeredList(), std::string(kTrack) + "\n" + kBee + "\n");
}

TEST_F(SampleOfferTest, ASampleThatCannotBeCopiedIsTriedAgainOnTheNextStart) {
    // A plain file where the sample's folder would go, and a copy cut short by a crash.
    std::ofstream(user / "Projects" / kTrack) << "in the way";
    fs::create_directories(user / "Projects" / (std::string(".") + kBee + ".copying"));
    // One blocked sample turns the result false but does not stop the other from being copied. The
    // blocked name stays out of the list, so the next call tries it again.
    EXPECT_FALSE(offerSampleProjects(samples, user));
    EXPECT_EQ(projects(), (Names{kBee}));
    EXPECT_EQ(offeredList(), std::string(kBee) + "\n");
    EXPECT_FALSE(fs::exists(user / "Projects" / (std::string(".") + kBee + ".copying")));

    fs::remove(user / "Projects" / kTrack);
    EXPECT_TRUE(offerSampleProjects(samples, user));
    EXPECT_EQ(projects(), (Names{kTrack, kBee}));
}

TEST_F(SampleOfferTest, AListThatCannotBeReadOffersNothing) {
    // Reading it as empty could bring back every sample the child threw away.
    fs::create_directory(user / kOfferedSamplesFile);
    EXPECT_FALSE(offerSampleProjects(samples, user));
    EXPECT_TRUE(projects().empty());
}
