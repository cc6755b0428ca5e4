/*
 * Finds programs on PATH and runs one as a child whose standard output comes back through a pipe.
 * The order in runProgram matters: the child is started, the parent drops its own write end, reads
 * until the output ends, and only then collects the exit status. A failure before the child exists
 * leaves the result at its defaults, with `started` false.
 */
#include "platform/ChildProcess.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

std::optional<std::filesystem::path> findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr || name.empty() || name.find('/') != std::string::npos) {
        return std::nullopt;
    }
    std::string folders = path;
    std::size_t start = 0;
    // "/usr/bin:/bin" has 13 characters: the first pass takes 0 to 8, the second 9 to 13, then
    // `start` is 14 and the loop ends. Empty entries are skipped.
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / name;
        if (end > start && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

ProgramResult runProgram(const std::vector<std::string>& argv,
                         const std::filesystem::path& errorFile) {
    ProgramResult result;
    if (argv.empty()) {
        return result;
    }
    // A name with a slash is a path; anything else is looked up on PATH.
    const std::optional<std::filesystem::path> program =
        argv[0].find('/') != std::string::npos ? std::optional<std::filesystem::path>(argv[0])
                                               : findProgram(argv[0]);
    if (!program) {
        return result;
    }
    int pipeEnds[2];
    // Close-on-exec keeps both ends out of the child; the copy that dup2 puts on standard output
    // does not carry the flag.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return result;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    const std::string errorPath = errorFile.empty() ? "/dev/null" : errorFile.string();
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<char*> arguments;
    for (const std::string& argument : argv) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);

    pid_t child = 0;
    const int spawnError =
        posix_spawn(&child, program->c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this end open, read would never report the end of the output.
    close(pipeEnds[1]);
    if (spawnError != 0) {
        close(pipeEnds[0]);
        return result;
    }
    result.started = true;

    char buffer[4096];
    for (;;) {
        // Reading comes before waitpid because a child that fills the pipe blocks until it is
        // read; waiting first could hang both.
        const ssize_t count = read(pipeEnds[0], buffer, sizeof buffer);
        if (count > 0) {
            result.output.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipeEnds[0]);

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
