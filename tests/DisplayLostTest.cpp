// The X server the program draws on goes away while it runs: the program treats it as a quit,
// says so once and ends at once with exit code 0, instead of running on as an orphan. The files
// it saved stay whole.

#include "support/ProjectFixtures.h"
#include "support/RunQuillory.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// An X server of the test's own, on the first free display; its number once it is ready.
class OwnXServer {
public:
    OwnXServer() {
        int ready[2];
        if (::pipe(ready) != 0) {
            return;
        }
        server = ::fork();
        if (server == 0) {
            ::close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        // Xvfb writes its display number and a newline once it takes connections.
        std::string number;
        char c = 0;
        while (server > 0) {
            const ssize_t got = ::read(ready[0], &c, 1);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0 || c == '\n') {
                break;
            }
            number += c;
        }
        ::close(ready[0]);
        if (c == '\n' && !number.empty()) {
            display = ":" + number;
        }
    }
    ~OwnXServer() { end(); }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    void end() {
        if (server > 0) {
            ::kill(server, SIGKILL);
            ::waitpid(server, nullptr, 0);
            server = -1;
        }
    }

    pid_t server = -1;
    std::string display; // empty when the server did not start
};

} // namespace

TEST(DisplayLost, TheProgramQuitsWhenItsXServerGoesAway) {
    OwnXServer x;
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    TempFolder base;
    linkRuntimeIcons(base.path());
    const fs::path shot = base / "running.png";
    // Runs until the server goes: the frames after the screenshot would take hours.
    const std::string script = "wait 2\nscreenshot " + shot.string() + "\nwait 10000000\n";

    // The server ends once the program has drawn (the screenshot is written whole or not at all).
    std::atomic<bool> finished = false;
    std::thread ender([&x, &shot, &finished] {
        while (!fs::exists(shot) && !finished) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        x.end();
    });
    QuilloryLaunch launch;
    launch.baseFolder = base.path();
    launch.environment = {"DISPLAY=" + x.display, "XDG_CONFIG_HOME=" + (base / "config").string()};
    const QuilloryRun run = runQuilloryScript(base.path(), script, launch);
    finished = true;
    ender.join();
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(
        run.errors,
        "Quillory: the screen went away, so Quillory has closed; everything saved is kept.\n");
}
