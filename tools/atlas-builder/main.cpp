// atlas-builder: turns one atlas folder of SVG icons, text and font entries into the atlas
// pictures, icon list and bitmap fonts that the program loads.
//
//   atlas-builder ATLAS_FOLDER OUTPUT_FOLDER [--font-folder DIR]

#include "AtlasBuilder.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: atlas-builder ATLAS_FOLDER OUTPUT_FOLDER [--font-folder DIR]\n"
    "  ATLAS_FOLDER holds manifest.txt and the SVG icons of one atlas N;\n"
    "  OUTPUT_FOLDER receives N_light_hi.png, N_light_lo.png, N.txt and the .fnt files.\n"
    "  DIR holds LiberationSans-Bold.ttf and LiberationMono-Regular.ttf.\n";

// Where Debian's fonts-liberation2 (and, before it, fonts-liberation) puts the fonts.
std::filesystem::path defaultFontFolder() {
    for (const char* folder :
         {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation"}) {
        if (std::filesystem::is_directory(folder)) {
            return folder;
        }
    }
    return "/usr/share/fonts/truetype/liberation2";
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> folders;
    std::filesystem::path fontFolder = defaultFontFolder();
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--font-folder" && i + 1 < argc) {
            fontFolder = argv[++i];
        } else if (argument.starts_with("-")) {
            std::fputs(kUsage, stderr);
            return 2;
        } else {
            folders.push_back(argument);
        }
    }
    if (folders.size() != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    AtlasBuilder builder(fontFolder);
    if (!builder.build(folders[0], folders[1])) {
        for (const std::string& problem : builder.errors()) {
            std::fprintf(stderr, "atlas-builder: %s\n", problem.c_str());
        }
        return 1;
    }
    return 0;
}
