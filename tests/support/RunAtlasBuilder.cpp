/*
 * Starts the atlas builder as a child process, waits for it and hands back its exit code and
 * output. Both output streams go to one file in a scratch folder, which is read after the child
 * has ended and before the folder is removed. It is compiled only where QUILLORY_ATLAS_BUILDER is
 * defined.
 */
#include "support/RunAtlasBuilder.h"

#ifdef QUILLORY_ATLAS_BUILDER

#include "support/TempFolder.h"
#include "support/TestAtlas.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

extern char** environ;

BuilderRun runAtlasBuilder(const std::filesystem::path& atlasFolder,
                           const std::filesystem::path& outputFolder) {
    TempFolder scratch;
    const std::filesystem::path log = scratch / "messages.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Has to follow the opening of the log, since the actions run in order and standard error
    // copies what standard output is by then.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

    std::string program = QUILLORY_ATLAS_BUILDER;
    std::string atlas = atlasFolder.string();
    std::string output = outputFolder.string();
    std::vector<char*> arguments = {program.data(), atlas.data(), output.data(), nullptr};
    // The builder's libraries keep allocations for the life of the process.
    std::vector<std::string> environment = {"ASAN_OPTIONS=detect_leaks=0"};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        // An inherited ASAN_OPTIONS is dropped, so the child sees just the one set above.
        if (std::string(*variable).rfind("ASAN_OPTIONS=", 0) != 0) {
            environment.emplace_back(*variable);
        }
    }
    // The pointers are taken once the list is complete, because a growing vector moves its
    // strings.
    std::vector<char*> environmentPointers;
    for (std::string& variable : environment) {
        environmentPointers.push_back(variable.data());
    }
    environmentPointers.push_back(nullptr);

    BuilderRun run;
    pid_t child = 0;
    const int spawnError = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments.data(),
                                       environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0) {
        return run;
    }
    int status = 0;
    // A signal may interrupt the wait before the child has ended, so it is tried again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.messages = readFileBytes(log);
    return run;
}

#endif
