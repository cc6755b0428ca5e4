/*
 * Checks how the program finds its folders: the XDG variables, the user's pictures folder, and the
 * data and work folders of an installed or a portable copy. The functions under test read the
 * process environment and the disk, so the tests set variables through a guard and build real
 * folders under a temporary root. The pure helpers, xdgFolder and picturesFolderIn, take their
 * inputs as arguments and are checked against tables. Guards undo their changes in reverse order
 * at the end of the scope, so several may be stacked on one variable.
 */
#include "platform/ProgramFolders.h"
#include "platform/XdgFolders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvironmentGuard {
public:
    // Copies the old value before changing it, since setenv may invalidate the pointer getenv
    // returned. A null value unsets the variable, which is a different state from setting it to
    // "".
    EnvironmentGuard(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) {
            previous = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvironmentGuard() {
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // A copy would restore the variable a second time, possibly over a later change.
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* name;
    // Empty means the variable was unset before, so the destructor unsets it again instead of
    // leaving an empty string.
    std::optional<std::string> previous;
};

} // namespace

// An absolute value wins even without a home folder. A relative, empty or unset one falls back to
// the home folder plus the given suffix, and with no home either the result is empty.
TEST(XdgFolders, AVariableCountsOnlyWhenItHoldsAnAbsolutePath) {
    struct Case {
        const char* value;
        std::optional<fs::path> home;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {"/srv/data", fs::path("/home/ada"), fs::path("/srv/data")},
        {"/srv/data", std::nullopt, fs::path("/srv/data")},
        {"relative/data", fs::path("/home/ada"), fs::path("/home/ada/.local/share")},
        {"", fs::path("/home/ada"), fs::path("/home/ada/.local/share")},
        {nullptr, fs::path("/home/ada"), fs::path("/home/ada/.local/share")},
        {nullptr, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The message replaces a null value with text because streaming a null char pointer is
        // undefined.
        EXPECT_EQ(xdgFolder(c.value, c.home, ".local/share"), c.expected)
            << (c.value != nullptr ? c.value : "(unset)");
    }
}

TEST(XdgFolders, TheUsersFoldersFollowTheirVariablesAndHome) {
    const EnvironmentGuard home("HOME", "/home/ada");
    const EnvironmentGuard data("XDG_DATA_HOME", nullptr);
    // The path is absolute, so it counts, and it is expected back as written: path comparison goes
    // element by element and would not equate it with /cfg.
    const EnvironmentGuard config("XDG_CONFIG_HOME", "/etc/../cfg");
    EXPECT_EQ(homeFolder(), fs::path("/home/ada"));
    EXPECT_EQ(xdgDataHome(), fs::path("/home/ada/.local/share"));
    EXPECT_EQ(xdgConfigHome(), fs::path("/etc/../cfg"));
    // Without $HOME the account's home folder is used.
    const EnvironmentGuard noHome("HOME", nullptr);
    // Stops here if there is no folder, since the next line dereferences the optional.
    ASSERT_TRUE(homeFolder());
    EXPECT_TRUE(homeFolder()->is_absolute());
}

// The last valid line wins, so A followed by B gives /home/ada/B. Leading spaces and a missing
// final newline are accepted, while the whole key must match: XDG_PICTURES_DIRECTORY does not
// count.
TEST(XdgFolders, ThePicturesFolderIsTheLastOneUserDirsNames) {
    const fs::path home = "/home/ada";
    struct Case {
        const char* text;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", home / "Pictures"},
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "  XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_MUSIC_DIR=\"$HOME/Music\"",
         home / "Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/pictures\"", fs::path("/srv/pictures")},
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", home / "B"},
        // Neither $HOME nor an absolute path, unquoted, unclosed, commented out or missing.
        {"XDG_PICTURES_DIR=\"Pictures\"", std::nullopt},
        {"XDG_PICTURES_DIR=$HOME/Pictures", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/Pictures", std::nullopt},
        {"# XDG_PICTURES_DIR=\"$HOME/Pictures\"", std::nullopt},
        {"XDG_PICTURES_DIRECTORY=\"$HOME/Pictures\"", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picturesFolderIn(c.text, home), c.expected) << c.text;
    }
}

// Walks one home folder through the fallbacks in order: the home itself, then Pictures once it
// exists, then the folder named in user-dirs.dirs, but only after that one exists too.
TEST(XdgFolders, ThePicturesFolderMustExistOrTheHomeFolderIsUsed) {
    TempFolder root;
    const fs::path home = root / "home";
    const fs::path config = root / "config";
    fs::create_directories(home);
    fs::create_directories(config);
    const EnvironmentGuard homeVariable("HOME", home.c_str());
    const EnvironmentGuard configVariable("XDG_CONFIG_HOME", config.c_str());
    EXPECT_EQ(picturesFolder(), home) << "no Pictures folder yet";
    fs::create_directories(home / "Pictures");
    EXPECT_EQ(picturesFolder(), home / "Pictures");
    // The unnamed stream closes at the end of the statement, so the text is on disk before
    // picturesFolder reads it.
    std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    EXPECT_EQ(picturesFolder(), home / "Pictures") << "the named folder does not exist";
    fs::create_directories(home / "Fotos");
    EXPECT_EQ(picturesFolder(), home / "Fotos");
}

// The given base wins while the executable's folder has no Icons yet. Creating Icons only
// afterwards keeps the two reasons for a single folder apart.
TEST(ProgramFolders, ABaseFolderOrAnExecutableBesideIconsUsesOneFolderForEverything) {
    TempFolder folder;
    const std::optional<ProgramFolders> given =
        locateProgramFolders(fs::path("/tmp/base"), folder.path());
    ASSERT_TRUE(given);
    EXPECT_EQ(given->data, "/tmp/base");
    EXPECT_EQ(given->user, "/tmp/base");
    EXPECT_FALSE(given->installed);

    fs::create_directory(folder / "Icons");
    const std::optional<ProgramFolders> built = locateProgramFolders(std::nullopt, folder.path());
    ASSERT_TRUE(built);
    EXPECT_EQ(built->data, folder.path());
    EXPECT_EQ(built->user, folder.path());
    EXPECT_FALSE(built->installed);
}

TEST(ProgramFolders, AnInstalledProgramReadsItsShareFolderAndKeepsWorkInTheUsersDataFolder) {
    TempFolder folder;
    // The temporary path lives until the guard is built, and setenv copies the value, so nothing
    // dangles afterwards.
    const EnvironmentGuard data("XDG_DATA_HOME", (folder / "data").c_str());
    const std::optional<ProgramFolders> installed =
        locateProgramFolders(std::nullopt, folder / "stage" / "usr" / "bin");
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed->data, folder / "stage" / "usr" / "share" / "quillory");
    EXPECT_EQ(installed->user, folder / "data" / "quillory");
    EXPECT_TRUE(installed->installed);
}

// Three states in turn: no folder, a folder without Icons, and one with Icons. An empty Icons
// folder is enough, as it only has to be listable.
TEST(ProgramFolders, TheDataFolderCountsOnlyWithIconsThatCanBeListed) {
    TempFolder folder;
    EXPECT_FALSE(dataFolderReadable(folder / "missing"));
    EXPECT_FALSE(dataFolderReadable(folder.path()));
    fs::create_directory(folder / "Icons");
    EXPECT_TRUE(dataFolderReadable(folder.path()));
}
