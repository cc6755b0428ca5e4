// doc-builder SOURCE.txt OUTPUT.pdf [PICTURES]
//
// Lays out a document's plain-text source (the user guide, the printable bug templates, the
// competition's information pack), with its SVG pictures, into a PDF. The program's settings
// named in the source ("{competitionEmailAddress}") are printed with their values. The pictures lie
// in the folder PICTURES, or beside the source when it is not given. Any fault in the source stops
// it with "SOURCE:LINE: reason" on standard error, exit code 1, and no output file; wrong arguments
// give exit code 2.

#include "FontSet.h"
#include "GuideParser.h"
#include "GuidePdf.h"
#include "Illustration.h"
#include "SettingsPlaceholders.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

bool readSource(const fs::path& path, std::string& text, std::string& error) {
    std::error_code sizeError;
    const auto size = fs::file_size(path, sizeError);
    if (sizeError) {
        error = "cannot read it: " + sizeError.message();
        return false;
    }
    if (size > kMaxGuideSourceBytes) {
        error = "it is larger than " + std::to_string(kMaxGuideSourceBytes) + " bytes";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    if (!file) {
        error = "cannot read it";
        return false;
    }
    text = content.str();
    return true;
}

// Every letter must be in the font; a missing one would print as an empty box.
bool checkGlyphs(const GuideDocument& document, const FontSet& fonts, SourceError& error) {
    for (const GuidePage& page : document.pages) {
        for (const Block& block : page.blocks) {
            const bool allBold = block.kind == BlockKind::Title || block.kind == BlockKind::Heading;
            for (const Word& word : block.words) {
                for (const TextSpan& span : word) {
                    if (const char32_t missing =
                            fonts.firstMissingGlyph(span.text, span.bold || allBold)) {
                        char code[16];
                        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(missing));
                        error = {block.line, std::string("the font has no letter for ") + code};
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

bool loadIllustrations(const GuideDocument& document, const fs::path& folder,
                       IllustrationSet& illustrations, SourceError& error) {
    for (const GuidePage& page : document.pages) {
        for (const Block& block : page.blocks) {
            if (block.kind != BlockKind::Picture || illustrations.contains(block.pictureFile)) {
                continue;
            }
            auto illustration = std::make_unique<Illustration>();
            std::string message;
            if (!illustration->open(folder / block.pictureFile, message)) {
                error = {block.line, message};
                return false;
            }
            illustrations.emplace(block.pictureFile, std::move(illustration));
        }
    }
    return true;
}

// Writes next to the output first and renames, so a failed write never leaves half a file.
bool writeOutput(const fs::path& path, const std::string& bytes, std::string& error) {
    std::error_code fileError;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), fileError);
        if (fileError) {
            error = "cannot make the folder " + path.parent_path().string() + ": " +
                    fileError.message();
            return false;
        }
    }
    fs::path partial = path;
    partial += ".part";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            fs::remove(partial, fileError);
            error = "cannot write " + partial.string();
            return false;
        }
    }
    fs::rename(partial, path, fileError);
    if (fileError) {
        fs::remove(partial, fileError);
        error = "cannot replace " + path.string();
        return false;
    }
    return true;
}

int report(const fs::path& source, const SourceError& error) {
    std::cerr << source.string();
    if (error.line > 0) {
        std::cerr << ':' << error.line;
    }
    std::cerr << ": " << error.message << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: doc-builder SOURCE.txt OUTPUT.pdf [PICTURES]\n";
        return 2;
    }
    const fs::path source = argv[1];
    const fs::path output = argv[2];
    const fs::path pictures = argc == 4 ? fs::path(argv[3]) : source.parent_path();

    std::string text;
    std::string message;
    if (!readSource(source, text, message)) {
        return report(source, {0, message});
    }
    std::string expanded;
    SourceError settingError;
    if (!expandSettings(text, expanded, settingError)) {
        return report(source, settingError);
    }
    const ParsedGuide parsed = parseGuide(expanded);
    if (!parsed.document) {
        return report(source, parsed.error);
    }
    const GuideDocument& document = *parsed.document;

    FontSet fonts;
    if (!fonts.load(DOC_BUILDER_FONT_FOLDER, message)) {
        std::cerr << "doc-builder: " << message << '\n';
        return 1;
    }
    SourceError error;
    IllustrationSet illustrations;
    if (!checkGlyphs(document, fonts, error) ||
        !loadIllustrations(document, pictures, illustrations, error)) {
        return report(source, error);
    }
    std::string pdf;
    if (!renderGuidePdf(document, fonts, illustrations, pdf, error)) {
        return report(source, error);
    }
    if (!writeOutput(output, pdf, message)) {
        std::cerr << "doc-builder: " << message << '\n';
        return 1;
    }
    return 0;
}
