// Quillory: draw it on paper, load it, shape it, race it.

#include "app/CommandLine.h"
#include "app/Startup.h"
#include "platform/BaseFolder.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const CommandLineResult parsed = parseCommandLine(arguments, executableFolder());
    if (!parsed.options) {
        std::fprintf(stderr, "quillory: %s\n%s", parsed.error.c_str(), kUsage);
        return 2;
    }
    return runQuillory(*parsed.options);
}
