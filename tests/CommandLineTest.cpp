#include "app/CommandLine.h"
#include "app/InputScript.h"

#include <gtest/gtest.h>

TEST(CommandLine, StartedFromVisualStudioCountsOnlyAsTheWholeArgument) {
    const std::filesystem::path exe = "/opt/quillory";
    EXPECT_EQ(parseCommandLine({"StartedFromVisualStudio"}, exe).options->baseFolder, "..");
    EXPECT_FALSE(parseCommandLine({"xStartedFromVisualStudio"}, exe).options);
    EXPECT_EQ(parseCommandLine({}, exe).options->baseFolder, exe);
}

TEST(CommandLine, OptionsAndTheirErrors) {
    const CommandLineResult good = parseCommandLine(
        {"--base-folder", "/tmp/base", "--script", "run.txt", "--fixed-dt", "0.02"}, "/opt");
    ASSERT_TRUE(good.options);
    EXPECT_EQ(good.options->baseFolder, "/tmp/base");
    EXPECT_EQ(*good.options->script, "run.txt");
    EXPECT_DOUBLE_EQ(*good.options->fixedDt, 0.02);

    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--fixed-dt", "0"},
                                                {"--fixed-dt", "abc"},
                                                {"--fixed-dt", "nan"},
                                                {"--script"},
                                                {"--colour", "red"}}) {
        const CommandLineResult result = parseCommandLine(bad, "/opt");
        EXPECT_FALSE(result.options) << bad[0];
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(InputScript, ParsesEveryCommandAndSkipsComments) {
    const ScriptParseResult parsed = parseInputScript("# start\n"
                                                      "press 10 20\n"
                                                      "  move 11.5 21   # drag\n"
                                                      "release 12 22\n"
                                                      "click 1 2\n"
                                                      "key down left\n"
                                                      "key up c\n"
                                                      "wait 3\n"
                                                      "screenshot out.png\n"
                                                      "\n"
                                                      "quit\n");
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    ASSERT_EQ(parsed.commands.size(), 9u);
    EXPECT_EQ(parsed.commands[1].kind, ScriptCommand::Kind::Move);
    EXPECT_FLOAT_EQ(parsed.commands[1].x, 11.5f);
    EXPECT_EQ(parsed.commands[1].line, 3);
    EXPECT_EQ(parsed.commands[4].key, Key::Left);
    EXPECT_EQ(parsed.commands[5].kind, ScriptCommand::Kind::KeyUp);
    EXPECT_EQ(parsed.commands[6].frames, 3);
    EXPECT_EQ(parsed.commands[7].path, "out.png");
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
    EXPECT_TRUE(player.nextFrame().quit);
}
