// Quillory: draw it on paper, load it, shape it, race it.

#include "app/CommandLine.h"
#include "app/Startup.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const CommandLineResult parsed = parseCommandLine(arguments);
    // Tested before the request, because missing options mean the command line was refused. The
    // exit code 2 is the same as for a malformed script.
    if (!parsed.options) {
        std::fprintf(stderr, "quillory: %s\nTry 'quillory --help' for more information.\n",
                     parsed.error.c_str());
        return 2;
    }
    switch (parsed.request) {
    // Help and version end here with 0, before any folder, lock or window is touched.
    case CommandLineRequest::ShowHelp:
        std::fputs(kUsage, stdout);
        return 0;
    case CommandLineRequest::ShowVersion:
        std::fputs(kVersionText, stdout);
        return 0;
    case CommandLineRequest::Run:
        break;
    }
    return runQuillory(*parsed.options);
}
