/*
 * Checks the printable guides from two sides. One test reads the PDFs already in the runtime
 * Resources folder and compares their page counts with the page breaks in their sources. The
 * others write small sources into a temporary folder, run the document builder on them as a child
 * process, and judge it by its exit code, its standard error and the bytes of its output. The PDFs
 * are searched as plain bytes rather than parsed, so page objects and links must stand
 * uncompressed in them.
 */
#include "app/Settings.h"
#include "support/TempFolder.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this; runDocBuilder copies the child's environment
// from it.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so the tests check for emptiness before they
// compare contents.
std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before a builder starts. The parent folder must exist already.
void writeFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Page objects of a PDF ("/Type /Page"), not the nodes of its page tree ("/Type /Pages").
int countPdfPages(const std::string& pdf) {
    int pages = 0;
    for (std::size_t at = pdf.find("/Type"); at != std::string::npos;
         at = pdf.find("/Type", at + 1)) {
        // Skips the five characters of "/Type", then any white space before the value.
        std::size_t next = at + 5;
        while (next < pdf.size() && std::isspace(static_cast<unsigned char>(pdf[next]))) {
            ++next;
        }
        // The character after "/Page" decides: "/Type /Page/Parent" counts, while in "/Type
        // /Pages" the "s" is a letter and the match is refused. Since find matched five
        // characters, next is at most pdf.size(), where compare sees an empty rest and does not
        // throw.
        if (pdf.compare(next, 5, "/Page") == 0 &&
            (next + 5 == pdf.size() || !std::isalnum(static_cast<unsigned char>(pdf[next + 5])))) {
            ++pages;
        }
    }
    return pages;
}

// The pages a guide source plans: one, and one more for every "@page" line.
int plannedPages(const std::string& source) {
    int pages = 1;
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        // Blanks and a carriage return after the command are ignored, but blanks before it are
        // not, so an indented "@page" does not count. An empty source still plans one page.
        const std::size_t end = line.find_last_not_of(" \t\r");
        if (end != std::string::npos && line.substr(0, end + 1) == "@page") {
            ++pages;
        }
    }
    return pages;
}

struct BuilderRun {
    // Stays -1 when the builder could not be started or was ended by a signal, which differs from
    // both the 0 and the 1 that the tests expect.
    int exitCode = -1;
    std::string errors; // what it wrote to standard error
};

// Runs the document builder with its standard error caught in a file. Its libraries keep
// allocations for the life of the process, so leak checking is off for it, as in the build.
BuilderRun runDocBuilder(const fs::path& source, const fs::path& output,
                         const fs::path& pictures = {}) {
    // Lies beside the source, so that folder must be writable. O_TRUNC below empties it for each
    // run, which keeps the messages of an earlier run from satisfying a later check.
    const fs::path errors = source.parent_path() / "builder-errors.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // rfind with position 0 is a test for a prefix. An inherited ASAN_OPTIONS is left out so
        // that the entry added below is the only one.
        if (std::string(*entry).rfind("ASAN_OPTIONS=", 0) != 0) {
            environment.emplace_back(*entry);
        }
    }
    environment.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char*> envp;
    // Pointers are taken only once the vector is complete: a later emplace_back could move the
    // strings and leave envp pointing at freed memory.
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    // posix_spawn finds the end of the list by this null pointer.
    envp.push_back(nullptr);
    // argv wants writable char pointers, so the arguments are copied into strings that live until
    // the child has been started.
    std::string program = QUILLORY_DOC_BUILDER;
    std::string sourceArgument = source.string();
    std::string outputArgument = output.string();
    std::string picturesArgument = pictures.string();
    // Without a pictures folder the fourth entry is null and ends the list there, so the builder
    // gets two arguments instead of three.
    char* argv[] = {program.data(), sourceArgument.data(), outputArgument.data(),
                    pictures.empty() ? nullptr : picturesArgument.data(), nullptr};

    BuilderRun run;
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data()) == 0) {
        int status = 0;
        // Waiting comes before the error file is read; otherwise the builder might still be
        // writing to it.
        if (waitpid(child, &status, 0) == child && WIFEXITED(status)) {
            run.exitCode = WEXITSTATUS(status);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    run.errors = readFile(errors);
    return run;
}

const char* const kPicture = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="150"
  viewBox="0 0 200 150"><rect x="4" y="4" width="192" height="142" rx="16" fill="#ff6400"
  stroke="#2b2b2b" stroke-width="6"/></svg>)";
// Ten times as wide as it is high: at a height of 40 it would need a width of 400, which the test
// of malformed sources expects the builder to refuse.
const char* const kWidePicture = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000"
  height="100"><rect width="1000" height="100" fill="#2b2b2b"/></svg>)";

// A folder with the pictures that the fixtures below name.
class UserGuideBuilder : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(folder / "box.svg", kPicture);
        writeFile(folder / "wide.svg", kWidePicture);
        writeFile(folder / "notsvg.svg", "this is not a picture\n");
    }

    // The source is always named guide.txt, the name that error messages are matched against, and
    // each call replaces the previous one. No pictures folder is passed, so pictures are looked
    // for beside the source.
    BuilderRun build(const std::string& source, const fs::path& output) {
        writeFile(folder / "guide.txt", source);
        return runDocBuilder(folder / "guide.txt", output);
    }

    TempFolder folder;
};

} // namespace

// The link a PDF made by the builder holds for an e-mail address in its text.
std::string mailLink(const std::string& address) {
    // The closing bracket is part of the match, so a link that took in the full stop after an
    // address would not be found.
    return "/URI (mailto:" + address + ")";
}

TEST(UserGuide, BuiltDocumentsHaveOnePdfPageForEveryPageTheirSourcesPlan) {
    // The printable bug templates have a page for each template the picture page offers; the
    // information pack is short enough to print for a class, and gives the address that the
    // program sends entries to, as a link.
    const struct {
        const char* name;
        // These limits apply to the pages that the source plans. Equal limits, as for
        // BugTemplates, demand an exact number.
        int fewestPages;
        int mostPages;
        std::string mustHold; // bytes the PDF must contain; empty for none
    } documents[] = {
        {"UserGuide", 1, 200, ""},
        {"BugTemplates", G3DModelProject::kTemplateCount, G3DModelProject::kTemplateCount, ""},
        {"InformationPack", 3, 6, mailLink(kCompetitionEmailAddress)},
    };
    for (const auto& document : documents) {
        SCOPED_TRACE(document.name);
        const std::string pdf = readFile(fs::path(QUILLORY_RUNTIME_DIR) / "Resources" /
                                         (std::string(document.name) + ".pdf"));
        ASSERT_FALSE(pdf.empty()) << "the build did not write it into Resources/";
        EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
        const std::string source = readFile(fs::path(QUILLORY_SOURCE_DIR) / "assets/documents" /
                                            (std::string(document.name) + ".txt"));
        // Needed because plannedPages gives 1 for an empty string, so an unreadable source could
        // pass for a guide of one page.
        ASSERT_FALSE(source.empty());
        // Equality also catches text that runs over onto a page the source did not plan.
        EXPECT_EQ(countPdfPages(pdf), plannedPages(source));
        EXPECT_GE(plannedPages(source), document.fewestPages);
        EXPECT_LE(plannedPages(source), document.mostPages);
        if (!document.mustHold.empty()) {
            EXPECT_NE(pdf.find(document.mustHold), std::string::npos);
        }
    }
}

TEST_F(UserGuideBuilder, SettingsArePrintedWithTheProgramsValuesAndAddressesBecomeLinks) {
    const std::string source = "= Entry form\n"
                               "Send it to {competitionEmailAddress}, or to ask@school.example.\n"
                               "@field Name\n"
                               "@field Teacher's *signature*\n";
    const fs::path output = folder / "pack.pdf";
    const BuilderRun run = build(source, output);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string pdf = readFile(output);
    EXPECT_EQ(countPdfPages(pdf), 1);
    EXPECT_NE(pdf.find(mailLink(kCompetitionEmailAddress)), std::string::npos);
    EXPECT_NE(pdf.find(mailLink("ask@school.example")), std::string::npos)
        << "the full stop that ends the sentence is not part of the address";
    // The setting's name must be gone from the output, replaced by its value.
    EXPECT_EQ(pdf.find("competitionEmailAddress"), std::string::npos);
}

TEST_F(UserGuideBuilder, PicturesComeFromTheFolderGivenAndTheFooterNamesTheFirstTitle) {
    TempFolder pictures;
    writeFile(pictures / "elsewhere.svg", kPicture);
    writeFile(folder / "guide.txt", "= Quillory bug templates\n@picture elsewhere.svg 40\n");
    const fs::path output = folder / "templates.pdf";
    // The same source and output are used in both runs, so the folder argument alone turns the
    // failure into a success.
    EXPECT_EQ(runDocBuilder(folder / "guide.txt", output).exitCode, 1) << "not beside the source";
    const BuilderRun run = runDocBuilder(folder / "guide.txt", output, pictures.path());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string pdf = readFile(output);
    EXPECT_EQ(countPdfPages(pdf), 1);
    EXPECT_NE(pdf.find("Quillory bug templates"), std::string::npos) << "the document's title";
}

TEST_F(UserGuideBuilder, BuilderLaysOutEveryPlannedPageAndGivesTheSameBytesEachTime) {
    const std::string source = "= A title\n"
                               "@picture box.svg 40 right\n"
                               "Text beside the picture, with *bold words* in it, long enough "
                               "to wrap beside the picture and below it, and then some more.\n"
                               "- A bullet item\n"
                               "  that goes on.\n"
                               "> A tip in a box.\n"
                               "@page\n"
                               "== A heading\n"
                               "@picture box.svg 60\n"
                               "@picture box.svg 30 left\n"
                               "Text beside a picture on the left.\n"
                               "@page\n"
                               "Only text on the last page.\n";
    // The output's folder does not exist yet: the builder makes it.
    const fs::path first = folder / "out/first.pdf";
    const fs::path second = folder / "out/second.pdf";
    const BuilderRun firstRun = build(source, first);
    ASSERT_EQ(firstRun.exitCode, 0) << firstRun.errors;
    // The same source goes to another output name, so the comparison below also fails if the
    // output's name gets into the PDF.
    ASSERT_EQ(build(source, second).exitCode, 0);

    const std::string pdf = readFile(first);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    // Two "@page" lines make three pages.
    EXPECT_EQ(countPdfPages(pdf), 3);
    EXPECT_EQ(pdf, readFile(second)) << "two builds of one source differ";
}

TEST_F(UserGuideBuilder, BuilderRejectsMalformedSourcesAtTheirLineAndKeepsTheOldOutput) {
    struct Case {
        const char* fault;
        std::string source;
        // Counted from 1 in the source text.
        int line; // where the fault is reported; 0 when any line will do
        const char* message;
    };
    // Sixty paragraphs with blank lines between them and no "@page", so all of them belong to page
    // 1.
    std::string crowdedPage = "= Title\n";
    for (int i = 0; i < 60; ++i) {
        crowdedPage += "A paragraph.\n\n";
    }
    const std::vector<Case> cases = {
        {"an unknown command", "= Title\n@pictur box.svg 40\n", 2, "unknown command \"@pictur\""},
        {"a missing picture", "= Title\n@picture absent.svg 40\n", 2,
         "cannot read the picture absent.svg"},
        {"a file that is no SVG", "= Title\n@picture notsvg.svg 40\n", 2,
         "cannot read the picture notsvg.svg"},
        {"a picture outside the folder", "= Title\n@picture ../box.svg 40\n", 2,
         "is not a picture name"},
        {"a height that is no number", "= Title\n@picture box.svg tall\n", 2,
         "height must be a number"},
        {"a height too small", "= Title\n@picture box.svg 2\n", 2, "height must be a number"},
        {"an unknown side", "= Title\n@picture box.svg 40 up\n", 2, "@picture FILE.svg"},
        {"a picture wider than the page", "= Title\n@picture wide.svg 40\n", 2,
         "wider than the text area"},
        {"bold that never ends", "= Title\n\nSome *bold\ntext.\n", 3, "never ends it"},
        {"an empty page", "= Title\n@page\n@page\nText.\n", 3, "page 2 has nothing on it"},
        {"an empty last page", "= Title\n@page\n", 2, "page 2 has nothing on it"},
        {"an empty source", "", 1, "the guide has nothing on it"},
        {"a heading without a space", "=Title\n", 1, "a heading is"},
        {"an indented first line", "  Text.\n", 1, "an indented line must continue"},
        {"a bullet without text", "= Title\n-\n", 2, "this bullet has no text"},
        {"bytes that are not UTF-8", "= Title\nA \xff byte.\n", 2, "not valid UTF-8"},
        {"a control character", "= Title\nA \x01 byte.\n", 2, "control character"},
        {"a letter the font lacks", "= Title\nA face \xF0\x9F\x98\x80.\n", 2,
         "no letter for U+1F600"},
        {"a word longer than a line", "= Title\n" + std::string(300, 'w') + "\n", 2,
         "too long to fit"},
        {"a page that does not fit", crowdedPage, 0, "page 1 is too full"},
        {"a setting that does not exist", "= Title\n\nWrite to {competitionEmail}.\n", 3,
         "\"{competitionEmail}\" names no setting"},
        {"a brace left open", "= Title\nWrite to {competitionEmailAddress\nus.\n", 2,
         "must be closed"},
        {"a field without a label", "= Title\n@field\n", 2, "write @field LABEL"},
        {"a field's label that leaves no room to write",
         "= Title\n@field " + std::string(25, 'w') + " " + std::string(25, 'w') + "\n", 2,
         "leave room on its line"},
    };
    const fs::path output = folder / "Resources/UserGuide.pdf";
    fs::create_directories(output.parent_path());
    for (const Case& test : cases) {
        SCOPED_TRACE(test.fault);
        // Written afresh for each case, so that the check for kept output does not depend on the
        // case before.
        writeFile(output, "the previous guide");
        const BuilderRun run = build(test.source, output);
        EXPECT_EQ(run.exitCode, 1);
        if (test.line > 0) {
            EXPECT_NE(run.errors.find("guide.txt:" + std::to_string(test.line) + ": "),
                      std::string::npos)
                << run.errors;
        }
        EXPECT_NE(run.errors.find(test.message), std::string::npos) << run.errors;
        EXPECT_EQ(readFile(output), "the previous guide");
        // No partial output under this name may stay behind after a refused source.
        EXPECT_FALSE(fs::exists(output.string() + ".part"));
    }
}
