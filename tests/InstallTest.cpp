// Quillory as a school installs it: `make install` into a staging folder (DESTDIR) and the
// program run from there with its own home folder, the .deb and its desktop files, and what
// the installed program does when its data cannot be read or its user's folder cannot be
// written.

#include "gfx/PictureFiles.h"
#include "platform/ChildProcess.h"
#include "platform/Folders.h"
#include "support/ProjectFixtures.h"
#include "support/RunQuillory.h"
#include "support/SaveMessages.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

constexpr const char* kAppId = "org.quillory.Quillory";
// Logical x and y, pasted after `click` in the script. The click makes one new track, which is why
// the project count below is the samples plus one.
constexpr const char* kNewTrack = "102 117";

// An installation under `stage` with the prefix /usr, as `make install DESTDIR=stage` makes it.
bool installInto(const fs::path& stage) {
    // Going through `env` sets DESTDIR for this one child and leaves the test's own environment
    // alone. CMake puts DESTDIR in front of the prefix, so the files land in stage/usr.
    const ProgramResult run = runProgram({"env", "DESTDIR=" + stage.string(), QUILLORY_CMAKE,
                                          "--install", QUILLORY_BUILD_DIR, "--prefix", "/usr"});
    return run.started && run.exitCode == 0;
}

// Every file and folder under `folder` with its size and time of change.
using Snapshot = std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>>;
// Two snapshots are equal only if no entry was added, removed, resized or touched between them.
// Folders are recorded too, because a folder's time changes when an entry in it comes or goes,
// even if a file was made and deleted again.
Snapshot snapshot(const fs::path& folder) {
    Snapshot files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        // file_size() is not meaningful for a folder and may throw, so anything but a regular file
        // counts as 0.
        const std::uintmax_t size = entry.is_regular_file() ? entry.file_size() : 0;
        files[entry.path().string()] = {size, entry.last_write_time()};
    }
    return files;
}

// A file that cannot be opened gives an empty string, not an error, so a missing file shows up as
// a failed comparison in the caller.
std::string readText(const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// The file names of the screenshots a metainfo file shows: the last part of each <image>.
Names screenshotNames(const fs::path& metainfo) {
    const std::string text = readText(metainfo);
    const std::string open = "<image>";
    Names names;
    // `at` is moved past the opening tag inside the loop, so the next search starts behind it and
    // cannot find the same tag again.
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        at += open.size();
        const std::size_t end = text.find("</image>", at);
        if (end == std::string::npos) {
            break;
        }
        const std::string address = text.substr(at, end - at);
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole address is kept.
        // With one, "a/b/home-screen.png" gives "home-screen.png".
        names.push_back(address.substr(address.rfind('/') + 1));
    }
    return names;
}

// The program alone in stage/usr/bin, as installed but with data of the test's own making.
fs::path copyProgramInto(const fs::path& stage) {
    // To be called once per stage: copy_file throws if the program is already there. Only the
    // program is placed, so each test decides which data it finds.
    const fs::path program = stage / "usr" / "bin" / "quillory";
    fs::create_directories(program.parent_path());
    fs::copy_file(QUILLORY_EXECUTABLE, program);
    return program;
}

// The built data in stage/usr/share/quillory, linked rather than copied.
void linkBuiltData(const fs::path& stage) {
    const fs::path data = stage / "usr" / "share" / "quillory";
    fs::create_directories(data);
    // The link targets must be absolute paths, because a relative one would be resolved from the
    // folder that holds the link.
    fs::create_directory_symlink(fs::path(QUILLORY_RUNTIME_DIR) / "Icons", data / "Icons");
    fs::create_directory_symlink(fs::path(QUILLORY_SAMPLES_DIR) / "Projects", data / "Projects");
}

// How many logical pixels of a rectangle have a colour: the empty grid, its frames and a tile's
// white are all grey.
int colouredPixels(const DecodedPicture& shot, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const ScreenshotPixel p = logicalPixel(shot, x, y);
            // The comparison adds 1 or 0: (200, 200, 200) adds nothing, (200, 200, 199) adds 1.
            // The right and bottom limits are not counted.
            count += p.r != p.g || p.g != p.b;
        }
    }
    return count;
}

} // namespace

// Installs, takes a snapshot, runs the staged program with a home of its own, then checks three
// places: the user's folder for the copied samples and the new track, the stage for no change at
// all, and the output folder for the two screenshots.
TEST(Installation, TheStagedProgramKeepsTheChildsWorkInTheirDataFolderAndWritesNothingInstalled) {
    TempFolder root;
    const fs::path stage = root / "stage";
    ASSERT_TRUE(installInto(stage));
    const fs::path program = stage / "usr" / "bin" / "quillory";
    const fs::path data = stage / "usr" / "share" / "quillory";
    ASSERT_TRUE(fs::is_regular_file(program));
    ASSERT_TRUE(fs::is_directory(data / "Icons" / "Marrowby_RGBA"));
    ASSERT_TRUE(fs::is_regular_file(data / "Resources" / "UserGuide.pdf"));
    const Names samples = listSubfolders(data / "Projects");
    ASSERT_EQ(samples, listSubfolders(fs::path(QUILLORY_SAMPLES_DIR) / "Projects"));
    // Must be taken after the installation and before the run, as the comparison at the end covers
    // exactly what lies between.
    const Snapshot installed = snapshot(stage);

    // The screenshots the metainfo shows are the ones this run takes.
    const Names shots = screenshotNames(stage / "usr" / "share" / "metainfo" /
                                        (std::string(kAppId) + ".metainfo.xml"));
    // The script below uses shots[0] for the home screen and shots[1] for the editor, so the
    // number and the order both matter, and the test stops here if they differ.
    ASSERT_EQ(shots, (Names{"home-screen.png", "track-editor.png"}));
    const fs::path shotFolder = testOutputFolder("screenshots");
    for (const std::string& shot : shots) {
        // A picture left by an earlier run would otherwise pass for one taken now. Removing a file
        // that is not there is no error.
        fs::remove(shotFolder / shot);
    }
    // The first picture is taken before the click, so it shows the home screen. The wait after the
    // click lets the editor open before the second.
    const std::string script = "wait 2\n"
                               "screenshot " +
                               (shotFolder / shots[0]).string() + "\nclick " + kNewTrack +
                               "\nwait 15\nscreenshot " + (shotFolder / shots[1]).string() + "\n";
    QuilloryLaunch launch;
    launch.executable = program;
    launch.environment = temporaryHome(root.path());
    const QuilloryRun run = runQuilloryScript(root.path(), script, launch, 0.05);
    ASSERT_EQ(run.exitCode, 0);

    // The samples were copied in once and recorded, and the new track lies beside them.
    const fs::path user = root / "data" / "quillory";
    Names projects = listSubfolders(user / "Projects");
    // A sample copied twice or a second new track would make this count too high.
    ASSERT_EQ(projects.size(), samples.size() + 1);
    std::string newTrack;
    for (const std::string& name : projects) {
        if (std::find(samples.begin(), samples.end(), name) == samples.end()) {
            newTrack = name;
        }
    }
    // The name is a date of 10 characters followed by a number of 6, as in "2016-03-12_00001",
    // which makes 16. The number is 1 because this is the first track made on that day in a fresh
    // home.
    EXPECT_EQ(newTrack.size(), 16u) << newTrack;
    EXPECT_EQ(newTrack.substr(10), "_00001");
    EXPECT_TRUE(fs::is_regular_file(user / "Projects" / newTrack / "metaData.mdt"));
    std::string offered;
    for (const std::string& name : samples) {
        offered += name + "\n";
    }
    // The record holds one name per line, in the order listSubfolders gives them, so the
    // comparison is exact down to the last line break.
    EXPECT_EQ(readText(user / "samples-offered"), offered);
    EXPECT_TRUE(fs::is_directory(user / "RecycleBin"));

    // Comparing inside EXPECT_TRUE keeps a failure from printing both maps in full.
    EXPECT_TRUE(snapshot(stage) == installed) << "the run wrote into the installation";
    for (const std::string& shot : shots) {
        const DecodedPicture picture = loadScreenshot(shotFolder / shot);
        // The picture is 1920 by 1080, twice the logical 960 by 540 in each direction.
        EXPECT_EQ(picture.width, 1920) << shot;
        EXPECT_EQ(picture.height, 1080) << shot;
    }
}

// Builds the .deb once and looks at it in three ways: its file list, its control fields, and its
// unpacked files, which go through the desktop validators and the PNG decoder.
TEST(Installation, ThePackageHoldsTheProgramItsDataAndDesktopFilesThatValidate) {
    TempFolder root;
    const ProgramResult packed =
        runProgram({QUILLORY_CPACK, "--config", QUILLORY_BUILD_DIR "/CPackConfig.cmake", "-G",
                    "DEB", "-B", (root / "out").string()},
                   root / "cpack-errors.txt");
    ASSERT_EQ(packed.exitCode, 0) << packed.output << readText(root / "cpack-errors.txt");
    fs::path deb;
    for (const fs::directory_entry& entry : fs::directory_iterator(root / "out")) {
        if (entry.path().extension() == ".deb") {
            deb = entry.path();
        }
    }
    ASSERT_FALSE(deb.empty());
    // rfind with position 0 can only match at the start, so this is a prefix test. What follows
    // the last underscore, the architecture, is left open.
    EXPECT_EQ(deb.filename().string().rfind("quillory_" QUILLORY_VERSION "_", 0), 0u) << deb;

    // The file list: every entry under /usr, and everything a school's computer needs.
    const ProgramResult listing = runProgram({"dpkg-deb", "-c", deb.string()});
    ASSERT_EQ(listing.exitCode, 0);
    std::set<std::string> paths;
    std::istringstream lines(listing.output);
    for (std::string line; std::getline(lines, line);) {
        // A listing line ends in the path, after mode, owner, size and time. The search includes
        // the space before "./", and the + 1 below drops it again.
        const std::size_t path = line.find(" ./");
        ASSERT_NE(path, std::string::npos) << line;
        const std::string name = line.substr(path + 1);
        // The bare "./" is the archive's root entry, the one name allowed outside ./usr/.
        EXPECT_TRUE(name == "./" || name.rfind("./usr/", 0) == 0) << name;
        // A symbolic link is listed as "name -> target", of which only the name is kept. Without
        // an arrow find gives npos, and substr then keeps the whole name.
        paths.insert(name.substr(0, name.find(" -> ")));
    }
    Names expected = {"./usr/bin/quillory",
                      "./usr/share/applications/org.quillory.Quillory.desktop",
                      "./usr/share/metainfo/org.quillory.Quillory.metainfo.xml",
                      "./usr/share/icons/hicolor/scalable/apps/org.quillory.Quillory.svg",
                      "./usr/share/man/man1/quillory.1.gz",
                      "./usr/share/doc/quillory/examples/quillory.conf",
                      "./usr/share/quillory/Icons/Marrowby_RGBA/Marrowby_RGBA_light_hi.png",
                      "./usr/share/quillory/Resources/UserGuide.pdf",
                      "./usr/share/quillory/Resources/InformationPack.pdf"};
    for (const char* size : {"16", "24", "32", "48", "64", "128", "256", "512"}) {
        // The first part has to be a std::string, since two plain literals cannot be added. Size
        // 16 gives ".../hicolor/16x16/apps/...".
        expected.push_back(std::string("./usr/share/icons/hicolor/") + size + "x" + size +
                           "/apps/org.quillory.Quillory.png");
    }
    for (const std::string& sample : listSubfolders(fs::path(QUILLORY_SAMPLES_DIR) / "Projects")) {
        expected.push_back("./usr/share/quillory/Projects/" + sample + "/metaData.mdt");
    }
    for (const std::string& path : expected) {
        EXPECT_EQ(paths.count(path), 1u) << path;
    }
    // The lock file and the recycle bin belong to a user's own folder. If the packed samples
    // carried them, every user would be handed somebody else's state.
    for (const std::string& path : paths) {
        EXPECT_EQ(path.find("quillory.lock"), std::string::npos) << path;
        EXPECT_EQ(path.find("RecycleBin"), std::string::npos) << path;
    }
    const ProgramResult fields = runProgram({"dpkg-deb", "-f", deb.string(), "Package", "Depends"});
    // The line break after the name rules out a longer package name that merely starts with
    // "quillory".
    EXPECT_NE(fields.output.find("Package: quillory\n"), std::string::npos) << fields.output;
    EXPECT_NE(fields.output.find("libsdl2"), std::string::npos) << fields.output;

    // The desktop entry and the metainfo as the package installs them pass their validators,
    // and each icon is the size its folder says.
    const fs::path unpacked = root / "unpacked";
    // Extracting with -x only writes the files into a folder: it installs nothing and needs no
    // root.
    ASSERT_EQ(runProgram({"dpkg-deb", "-x", deb.string(), unpacked.string()}).exitCode, 0);
    const fs::path share = unpacked / "usr" / "share";
    const ProgramResult desktop =
        runProgram({"desktop-file-validate",
                    (share / "applications" / "org.quillory.Quillory.desktop").string()},
                   root / "desktop-errors.txt");
    EXPECT_EQ(desktop.exitCode, 0);
    // Both output streams are searched as well as the exit code, so a warning fails the test even
    // when the validator exits with 0.
    const std::string desktopReport = desktop.output + readText(root / "desktop-errors.txt");
    EXPECT_EQ(desktopReport.find("error"), std::string::npos) << desktopReport;
    EXPECT_EQ(desktopReport.find("warning"), std::string::npos) << desktopReport;
    // With --no-net the validator does not try to reach the addresses in the file, so the result
    // does not depend on a connection.
    const ProgramResult metainfo =
        runProgram({"appstreamcli", "validate", "--no-net", "--explain",
                    (share / "metainfo" / "org.quillory.Quillory.metainfo.xml").string()});
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.output;
    for (const int size : {16, 48, 256}) {
        const std::string side = std::to_string(size);
        const DecodeResult icon = decodePng((share / "icons" / "hicolor" / (side + "x" + side) /
                                             "apps" / "org.quillory.Quillory.png")
                                                .string(),
                                            false, false);
        ASSERT_TRUE(icon.picture) << size;
        EXPECT_EQ(icon.picture->width, size);
        EXPECT_EQ(icon.picture->height, size);
    }
}

TEST(Installation, AMissingDataFolderEndsTheProgramWithOneMessageNamingIt) {
    struct Case {
        const char* what;
        bool makeData;  // share/quillory is there
        bool makeIcons; // with Icons/ in it
    };
    const Case cases[] = {{"no data folder", false, false}, {"no pictures", true, false}};
    for (const Case& c : cases) {
        TempFolder root;
        const fs::path stage = root / "stage";
        const fs::path program = copyProgramInto(stage);
        const fs::path data = stage / "usr" / "share" / "quillory";
        // The second case has the data folder but no Icons in it, so the program must notice the
        // missing pictures and not just a missing folder.
        if (c.makeData) {
            fs::create_directories(data / "Resources");
        }
        QuilloryLaunch launch;
        launch.executable = program;
        launch.environment = temporaryHome(root.path());
        const QuilloryRun run = runQuilloryScript(root.path(), "wait 1\n", launch);
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_EQ(occurrences(run.errors, "Quillory cannot read its pictures in the folder " +
                                              data.string() + "."),
                  1u)
            << c.what << ": " << run.errors;
        // Exactly one line break in all the error output means nothing else was printed beside the
        // message counted above.
        EXPECT_EQ(occurrences(run.errors, "\n"), 1u) << c.what << ": " << run.errors;
        // The user's data would go into root/data, so the program has to check its pictures before
        // it creates anything there.
        EXPECT_FALSE(fs::exists(root / "data")) << c.what << ": nothing is made for the user";
    }
}

TEST(Installation, AnUnreadableDataFolderEndsTheProgramWithOneMessageNamingIt) {
    // Root ignores permission bits, so the program has to run without that privilege. An empty
    // result means this cannot be arranged here, and the test is skipped.
    const std::optional<std::vector<std::string>> wrapper = unprivilegedWrapper();
    if (!wrapper) {
        GTEST_SKIP() << "running as root without user namespaces: every folder can be read";
    }
    TempFolder root;
    const fs::path stage = root / "stage";
    const fs::path program = copyProgramInto(stage);
    const fs::path data = stage / "usr" / "share" / "quillory";
    fs::create_directories(data / "Icons");
    // The folder exists but cannot be listed, which differs from the missing folder of the test
    // before, though the message must be the same.
    fs::permissions(data / "Icons", fs::perms::none);
    QuilloryLaunch launch{program, std::nullopt, {}, temporaryHome(root.path()), *wrapper};
    const QuilloryRun run = runQuilloryScript(root.path(), "wait 1\n", launch);
    // Access is given back before `root` goes out of scope, so that the temporary tree can be
    // opened again when it is cleared.
    fs::permissions(data / "Icons", fs::perms::owner_all);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(occurrences(run.errors,
                          "Quillory cannot read its pictures in the folder " + data.string() + "."),
              1u)
        << run.errors;
}

TEST(Installation, AUserFolderThatCannotBeMadeStillStartsAndSaysSoOnce) {
    TempFolder root;
    const fs::path stage = root / "stage";
    const fs::path program = copyProgramInto(stage);
    linkBuiltData(stage);
    // A file where the user's data folder would go: not even root can make a folder inside.
    std::ofstream(root / "blocked") << "a file";
    const fs::path user = root / "blocked" / "data" / "quillory";
    QuilloryLaunch launch{program, std::nullopt, {}, temporaryHome(root.path()), {}};
    // XDG_DATA_HOME is the parent of the program's folder. The program adds "quillory" to it,
    // which gives the path in `user` that the message must name.
    launch.environment.push_back("XDG_DATA_HOME=" + (root / "blocked" / "data").string());
    const QuilloryRun run = runQuilloryScript(root.path(), "wait 2\n", launch);
    // Unlike unreadable pictures, which end the program with 1, an unusable user folder is
    // reported and the run goes on to a normal end.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(occurrences(run.errors, "Quillory cannot save in the folder " + user.string()), 1u)
        << run.errors;
}

TEST(Installation, AUserFolderThatCannotBeWrittenShowsItsProjectsAndSaysOnceThatNothingIsKept) {
    const std::optional<std::vector<std::string>> wrapper = unprivilegedWrapper();
    if (!wrapper) {
        GTEST_SKIP() << "running as root without user namespaces: every folder can be written";
    }
    TempFolder root;
    const fs::path stage = root / "stage";
    const fs::path program = copyProgramInto(stage);
    linkBuiltData(stage);
    // The child's folder holds one track, and the samples were offered long ago.
    const fs::path user = root / "data" / "quillory";
    const fs::path samples = fs::path(QUILLORY_SAMPLES_DIR) / "Projects";
    fs::create_directories(user / "Projects");
    fs::create_directories(user / "RecycleBin");
    fs::copy(samples / "2016-03-12_00001", user / "Projects" / "2016-03-12_00001",
             fs::copy_options::recursive);
    std::string offered;
    for (const std::string& name : listSubfolders(samples)) {
        offered += name + "\n";
    }
    // With every sample recorded as offered, the program has no reason to copy any in, so the one
    // track stays the only project.
    std::ofstream(user / "samples-offered") << offered;
    // Read and execute without write: the folders can be entered and listed, but nothing can be
    // created, renamed or deleted in them.
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    for (const fs::path& folder : {user / "Projects", user / "RecycleBin", user}) {
        fs::permissions(folder, readOnly);
    }

    // The picture goes beside the user's folder, not into it, because the latter is read-only
    // during the run.
    const fs::path shot = root / "home.png";
    QuilloryLaunch launch{program, std::nullopt, {}, temporaryHome(root.path()), *wrapper};
    const QuilloryRun run = runQuilloryScript(
        root.path(), "wait 2\nscreenshot " + shot.string() + "\nwait 1\n", launch);
    for (const fs::path& folder : {user, user / "Projects", user / "RecycleBin"}) {
        fs::permissions(folder, fs::perms::owner_all);
    }
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(occurrences(run.errors, "Quillory cannot save in the folder " + user.string()), 1u)
        << run.errors;
    EXPECT_EQ(listSubfolders(user / "Projects"), (Names{"2016-03-12_00001"}));
    // The track's tile fills the grid with its landscape.
    const DecodedPicture home = loadScreenshot(shot);
    ASSERT_EQ(home.width, 1920);
    // The area is 740 by 400, or 296000 logical pixels, so a little over a sixth must be coloured.
    // An empty grid is all grey and would give 0.
    EXPECT_GT(colouredPixels(home, 200, 70, 940, 470), 50000);
}
