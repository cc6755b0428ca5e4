/*
 * Checks how settings files are read, combined and changed. Each test writes small files into a
 * temporary folder, passes their paths to readSettingsFiles in order of precedence, and compares
 * the resulting settings and messages. Trouble in a file is reported as a message while the rest
 * of the reading goes on, so most tests check both what was reported and what still took effect.
 * The writing test reads its result back through the same reader.
 */
#include "app/SettingsFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line endings as given, so a \r\n or a missing last newline reaches the disk
// unchanged. The stream is a temporary that closes at the end of its statement, so the file is
// complete before its path is returned.
fs::path writeSettings(const TempFolder& folder, const std::string& name, const std::string& text) {
    const fs::path file = folder / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

bool startsWith(const std::string& text, const std::string& start) {
    // Searching backwards from position 0 can match only at the very start, so the rest of the
    // text is not scanned.
    return text.rfind(start, 0) == 0;
}

} // namespace

TEST(SettingsFile, EverySettingIsReadPastCommentsBlankLinesAndSpaces) {
    TempFolder folder;
    // The address holds both = and #, so a line must be split at its first = and a # may start a
    // comment only at the beginning of a line. The last line has no newline and must still count.
    const fs::path file =
        writeSettings(folder, "quillory.conf",
                      "# class 4\n"
                      "\n"
                      "   # an indented comment\n"
                      "  website-address =  https://www.example.org/class4?a=1#top \n"
                      "kiosk=YES\n"
                      "\tfullscreen = on\r\n"
                      "photos-as-taken = true\n"
                      "competition-email-address = class.4+entries@mail.example-school.org");
    const SettingsReading reading = readSettingsFiles({file});
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(reading.messages.empty()) << reading.messages.front();
    EXPECT_EQ(reading.settings.websiteAddress, "https://www.example.org/class4?a=1#top");
    EXPECT_EQ(reading.settings.competitionEmailAddress, "class.4+entries@mail.example-school.org");
    EXPECT_TRUE(reading.settings.fullScreen);
    EXPECT_TRUE(reading.settings.kiosk);
    EXPECT_TRUE(reading.settings.photosAsTaken);
}

TEST(SettingsFile, WritingASettingKeepsEveryOtherLineAndReadsBack) {
    TempFolder folder;
    // The commented-out line names the same setting and must stay as it is, as must the \r\n of
    // the first line. The last line has no newline and gains one in the result.
    const std::string teacher = "# class 4\r\n"
                                "kiosk = yes\n"
                                "photos-as-taken = yes\n"
                                "  # photos-as-taken = yes\n"
                                "fullscreen = no";
    const fs::path file = writeSettings(folder, "quillory.conf", teacher);
    ASSERT_TRUE(writeSetting(file, kPhotosAsTakenSetting, "no"));
    std::ifstream in(file, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(written, "# class 4\r\n"
                       "kiosk = yes\n"
                       "photos-as-taken = no\n"
                       "  # photos-as-taken = yes\n"
                       "fullscreen = no\n");
    const SettingsReading reading = readSettingsFiles({file});
    EXPECT_TRUE(reading.messages.empty());
    EXPECT_FALSE(reading.settings.photosAsTaken);
    EXPECT_TRUE(reading.settings.kiosk);

    // A user without a settings file gets one, in a folder made for it.
    const fs::path fresh = folder / "config" / "quillory" / "quillory.conf";
    ASSERT_TRUE(writeSetting(fresh, kPhotosAsTakenSetting, "yes"));
    EXPECT_TRUE(readSettingsFiles({fresh}).settings.photosAsTaken);

    // A folder where the file should be: nothing is written, and the reason is given.
    std::string why;
    // The config folder exists only because the write to the fresh path above created it, so this
    // check has to come after that one.
    EXPECT_FALSE(writeSetting(folder / "config", kPhotosAsTakenSetting, "yes", &why));
    EXPECT_FALSE(why.empty());
}

TEST(SettingsFile, MissingFilesLeaveTheBuiltInSettingsAndSayNothing) {
    TempFolder folder;
    const SettingsReading reading = readSettingsFiles({folder / "none.conf", folder / "a" / "b"});
    EXPECT_TRUE(reading.messages.empty());
    EXPECT_EQ(reading.settings.websiteAddress, kMakerWebsiteAddress);
    EXPECT_EQ(reading.settings.competitionEmailAddress, kCompetitionEmailAddress);
    EXPECT_FALSE(reading.settings.fullScreen);
    EXPECT_FALSE(reading.settings.kiosk);
}

TEST(SettingsFile, ABadLineIsIgnoredWithOneMessageNamingTheFileAndLine) {
    const char* badLines[] = {
        "website-address = ftp://www.example.org",
        "website-address = https://",
        "website-address = https:///path",
        "website-address = https://www.exa mple.org",
        "website-address = javascript:alert(1)",
        "website-address = file:///etc/passwd",
        "competition-email-address = nobody",
        "competition-email-address = a@b@example.org",
        "competition-email-address = @example.org",
        "competition-email-address = entries@",
        "competition-email-address = entries@example.org?subject=hello",
        "competition-email-address = entries@.example.org",
        "kiosk = maybe",
        "fullscreen =",
        "fullscreen",
        "= yes",
        "kiosk = \x01\x02",
    };
    for (const char* bad : badLines) {
        TempFolder folder;
        const fs::path file = writeSettings(
            folder, "quillory.conf", std::string("fullscreen = yes\n") + bad + "\nkiosk = yes\n");
        const SettingsReading reading = readSettingsFiles({file});
        ASSERT_EQ(reading.messages.size(), 1u) << bad;
        EXPECT_TRUE(startsWith(reading.messages[0], file.string() + ", line 2: "))
            << reading.messages[0];
        // The lines around it still count, and the setting keeps its built-in value.
        EXPECT_TRUE(reading.settings.fullScreen) << bad;
        EXPECT_TRUE(reading.settings.kiosk) << bad;
        EXPECT_EQ(reading.settings.websiteAddress, kMakerWebsiteAddress) << bad;
        EXPECT_EQ(reading.settings.competitionEmailAddress, kCompetitionEmailAddress) << bad;
    }
}

TEST(SettingsFile, AnUnknownSettingIsReportedOnceAcrossBothFiles) {
    TempFolder folder;
    const fs::path user =
        writeSettings(folder, "user.conf", "colour = red\nkiosk = yes\ncolour = blue\n");
    const fs::path system = writeSettings(folder, "system.conf", "colour = green\nsound = off\n");
    const SettingsReading reading = readSettingsFiles({user, system});
    // Four lines name unknown settings, but colour accounts for three of them, so two messages
    // remain: one for its first appearance, in the user's file, and one for sound. Messages come
    // in the order in which the files are read.
    ASSERT_EQ(reading.messages.size(), 2u);
    EXPECT_EQ(reading.messages[0],
              user.string() +
                  ", line 1: Quillory has no setting called 'colour'; the line is ignored.");
    EXPECT_TRUE(startsWith(reading.messages[1], system.string() + ", line 2: "));
    EXPECT_NE(reading.messages[1].find("'sound'"), std::string::npos);
    EXPECT_TRUE(reading.settings.kiosk);
}

TEST(SettingsFile, AnEarlierFileWinsAndALaterLineOfOneFileReplacesAnEarlierOne) {
    TempFolder folder;
    const fs::path user = writeSettings(folder, "user.conf",
                                        "website-address = https://user.example.org\n"
                                        "fullscreen = yes\n"
                                        "fullscreen = no\n");
    const fs::path system = writeSettings(folder, "system.conf",
                                          "website-address = https://school.example.org\n"
                                          "fullscreen = yes\n"
                                          "kiosk = true\n"
                                          "competition-email-address = class@example.org\n");
    const SettingsReading userFirst = readSettingsFiles({user, system});
    EXPECT_TRUE(userFirst.messages.empty());
    EXPECT_EQ(userFirst.settings.websiteAddress, "https://user.example.org");
    // The user's last line says no, which is also the built-in value. The reader must therefore
    // remember that the setting was given; comparing it with the built-in value would let the
    // system file's yes through.
    EXPECT_FALSE(userFirst.settings.fullScreen);
    // What the user's file leaves out comes from the computer's.
    EXPECT_TRUE(userFirst.settings.kiosk);
    EXPECT_EQ(userFirst.settings.competitionEmailAddress, "class@example.org");

    const SettingsReading systemFirst = readSettingsFiles({system, user});
    EXPECT_EQ(systemFirst.settings.websiteAddress, "https://school.example.org");
    EXPECT_TRUE(systemFirst.settings.fullScreen);
}

TEST(SettingsFile, AFileThatCannotBeReadIsIgnoredWithOneMessage) {
    TempFolder folder;
    fs::create_directory(folder / "folder.conf");
    // The file is 12 + 71680 = 71692 bytes. Its first line is valid and the rest would be a mere
    // comment, so only its size can be the reason to refuse it, and then none of it counts: kiosk
    // stays false.
    const fs::path large =
        writeSettings(folder, "large.conf", "kiosk = yes\n" + std::string(70 * 1024, '#'));
    const fs::path good = writeSettings(folder, "good.conf", "fullscreen = yes\n");
    const SettingsReading reading = readSettingsFiles({folder / "folder.conf", large, good});
    ASSERT_EQ(reading.messages.size(), 2u);
    // These messages concern a whole file, so the path is followed by a space and not by a line
    // number.
    EXPECT_TRUE(startsWith(reading.messages[0], (folder / "folder.conf").string() + " "));
    EXPECT_TRUE(startsWith(reading.messages[1], large.string() + " "));
    EXPECT_FALSE(reading.settings.kiosk);
    EXPECT_TRUE(reading.settings.fullScreen);
}

TEST(SettingsFile, BytesThatAreNoTextEndInMessagesNeverInACrash) {
    TempFolder folder;
    std::string noise = "kiosk = yes\n";
    for (int i = 0; i < 4096; ++i) {
        // 97 is odd, so the sequence runs through all 256 byte values before repeating, and 4096
        // steps give each value 16 times. That includes the null byte and newlines, which break
        // the noise into many lines.
        noise += static_cast<char>((i * 97 + 13) % 256);
    }
    const SettingsReading reading = readSettingsFiles({writeSettings(folder, "noise.conf", noise)});
    EXPECT_TRUE(reading.settings.kiosk);
    EXPECT_FALSE(reading.messages.empty());
    for (const std::string& message : reading.messages) {
        for (const char c : message) {
            // Where char is signed, bytes from 0x80 up are negative and fail the first comparison;
            // where it is unsigned, they fail the second.
            EXPECT_TRUE(c >= ' ' && c < 0x7F) << "a message repeats a byte that is no text";
        }
    }
}
