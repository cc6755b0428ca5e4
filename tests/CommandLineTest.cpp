/*
 * Checks how the program reads its command line and its input scripts, mostly by calling the
 * parsers directly and comparing their results. One test instead starts the built executable as a
 * child process, so that exit codes and the split between standard output and the error stream are
 * covered too. The script tests go from text to a list of commands, and then to what a player
 * hands out frame by frame. Parsers report failure through their result, with an empty options
 * value or a filled error text, so tests look at that before relying on the rest.
 */
#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "platform/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TEST(CommandLine, StartedFromVisualStudioCountsOnlyAsTheWholeArgument) {
    EXPECT_EQ(parseCommandLine({"StartedFromVisualStudio"}).options->baseFolder, "..");
    // One extra letter in front makes it an unknown argument, which rules out matching by
    // substring.
    EXPECT_FALSE(parseCommandLine({"xStartedFromVisualStudio"}).options);
    // Without a base folder the program finds its folders itself.
    EXPECT_FALSE(parseCommandLine({}).options->baseFolder);
}

TEST(CommandLine, OptionsAndTheirErrors) {
    const CommandLineResult good =
        parseCommandLine({"--base-folder", "/tmp/base", "--script", "run.txt", "--fixed-dt", "0.02",
                          "--fullscreen", "--kiosk", "--hidden"});
    // Stops the test here on failure, because the lines below dereference the optional.
    ASSERT_TRUE(good.options);
    EXPECT_EQ(good.request, CommandLineRequest::Run);
    EXPECT_EQ(*good.options->baseFolder, "/tmp/base");
    EXPECT_EQ(*good.options->script, "run.txt");
    EXPECT_DOUBLE_EQ(*good.options->fixedDt, 0.02);
    EXPECT_TRUE(good.options->fullScreen);
    EXPECT_TRUE(good.options->kiosk);
    EXPECT_TRUE(good.options->hiddenWindow);
    const CommandLineResult plain = parseCommandLine({});
    EXPECT_FALSE(plain.options->fullScreen);
    EXPECT_FALSE(plain.options->kiosk);

    // The first entry spells out its type because the element type of the list is deduced from it;
    // the bare braces after it convert to that type. The entries cover a zero step, text that is
    // no number, "nan", a missing value, an unknown option and a near miss of --fullscreen.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--fixed-dt", "0"},
                                                {"--fixed-dt", "abc"},
                                                {"--fixed-dt", "nan"},
                                                {"--script"},
                                                {"--colour", "red"},
                                                {"--full-screen"}}) {
        const CommandLineResult result = parseCommandLine(bad);
        EXPECT_FALSE(result.options) << bad[0];
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(CommandLine, HelpAndVersionWinOverWhatFollowsThem) {
    struct Case {
        std::vector<std::string> arguments;
        CommandLineRequest request;
    };
    // The first request for help or version decides the result. In the third case --kiosk is
    // accepted, --version settles the request, and the unknown --colour after it no longer causes
    // an error.
    const Case cases[] = {
        {{"--help"}, CommandLineRequest::ShowHelp},
        {{"--version"}, CommandLineRequest::ShowVersion},
        {{"--kiosk", "--version", "--colour"}, CommandLineRequest::ShowVersion},
        {{"--help", "--fixed-dt", "0"}, CommandLineRequest::ShowHelp},
    };
    for (const Case& c : cases) {
        const CommandLineResult result = parseCommandLine(c.arguments);
        ASSERT_TRUE(result.options) << c.arguments[0];
        EXPECT_EQ(result.request, c.request) << c.arguments[0];
    }
    // An error before them still counts.
    EXPECT_FALSE(parseCommandLine({"--colour", "--help"}).options);
}

TEST(CommandLine, TheProgramPrintsItsHelpAndVersionAndEndsWithZero) {
    const ProgramResult version = runProgram({QUILLORY_EXECUTABLE, "--version"});
    ASSERT_TRUE(version.started);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "quillory " QUILLORY_VERSION "\n");

    const ProgramResult help = runProgram({QUILLORY_EXECUTABLE, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(help.output.rfind("Usage: quillory [OPTION]...\n", 0), 0u) << help.output;
    for (const char* option : {"--fullscreen", "--kiosk", "--base-folder DIR", "--script FILE",
                               "--fixed-dt SECONDS", "--hidden", "--help", "--version"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    }

    TempFolder folder;
    const fs::path errors = folder / "errors.txt";
    // The second argument names the file that receives the child's error stream, which keeps the
    // message apart from the captured output. A usage error ends with 2 and leaves that output
    // empty.
    const ProgramResult wrong = runProgram({QUILLORY_EXECUTABLE, "--colour"}, errors);
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.output.empty());
    std::ostringstream text;
    text << std::ifstream(errors).rdbuf();
    EXPECT_EQ(text.str(), "quillory: unknown option '--colour'\n"
                          "Try 'quillory --help' for more information.\n");
}

TEST(InputScript, ParsesEveryCommandAndSkipsComments) {
    const ScriptParseResult parsed = parseInputScript("# start\n"
                                                      "press 10 20\n"
                                                      "  move 11.5 21   # drag\n"
                                                      "release 12 22\n"
                                                      "click 1 2\n"
                                                      "key down left\n"
                                                      "key up c\n"
                                                      "key down f11\n"
                                                      "wait 3\n"
                                                      "screenshot out.png\n"
                                                      "\n"
                                                      "quit\n");
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    // Twelve lines go in; the comment line and the blank one yield nothing, which leaves ten
    // commands.
    ASSERT_EQ(parsed.commands.size(), 10u);
    EXPECT_EQ(parsed.commands[1].kind, ScriptCommand::Kind::Move);
    EXPECT_FLOAT_EQ(parsed.commands[1].x, 11.5f);
    EXPECT_EQ(parsed.commands[1].line, 3);
    EXPECT_EQ(parsed.commands[4].key, Key::Left);
    EXPECT_EQ(parsed.commands[5].kind, ScriptCommand::Kind::KeyUp);
    EXPECT_EQ(parsed.commands[6].key, Key::F11);
    EXPECT_EQ(parsed.commands[7].frames, 3);
    EXPECT_EQ(parsed.commands[8].path, "out.png");
}

TEST(InputScript, MalformedLinesAreReportedWithTheirNumber) {
    const char* bad[] = {"press 1\n",  "key down q\n", "wait -1\n", "wait 1.5\n",
                         "jump 1 2\n", "move x 2\n",   "quit now\n"};
    for (const char* line : bad) {
        const ScriptParseResult parsed = parseInputScript(std::string("wait 1\n") + line);
        EXPECT_TRUE(parsed.commands.empty()) << line;
        EXPECT_EQ(parsed.error.rfind("line 2:", 0), 0u) << line << " -> " << parsed.error;
    }
}

TEST(InputScript, PlayerRunsOneCommandAFrameAndSplitsClicks) {
    // One click takes two frames, a press and then a release, so these three commands fill five
    // frames.
    ScriptPlayer player(parseInputScript("click 5 6\nwait 2\nscreenshot a.png\n").commands);
    ScriptFrame frame = player.nextFrame();
    ASSERT_TRUE(frame.action);
    EXPECT_EQ(frame.action->kind, ScriptCommand::Kind::Press);
    frame = player.nextFrame();
    ASSERT_TRUE(frame.action);
    EXPECT_EQ(frame.action->kind, ScriptCommand::Kind::Release);
    EXPECT_FALSE(player.nextFrame().action); // wait, frame 1
    EXPECT_FALSE(player.nextFrame().action); // wait, frame 2
    frame = player.nextFrame();
    ASSERT_TRUE(frame.screenshotPath);
    EXPECT_EQ(*frame.screenshotPath, "a.png");
    // The script has no quit command; the player asks to quit on the first frame after its
    // commands run out.
    EXPECT_TRUE(player.nextFrame().quit);
}
