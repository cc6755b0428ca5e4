#pragma once
// Liberation Sans, regular and bold, loaded with FreeType straight from their files, so that the
// document looks the same whatever fontconfig on the building machine would have chosen.

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <string>
#include <string_view>

class FontSet {
public:
    FontSet() = default;
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Loads LiberationSans-Regular.ttf and LiberationSans-Bold.ttf from `folder`.
    bool load(const std::filesystem::path& folder, std::string& error);

    cairo_font_face_t* face(bool bold) const { return bold ? boldFace : regularFace; }

    // The first code point of UTF-8 `text` that the font cannot draw, or 0 when it has them all.
    char32_t firstMissingGlyph(std::string_view text, bool bold) const;

private:
    bool loadFace(const std::filesystem::path& file, FT_Face& ftFace, cairo_font_face_t*& face,
                  std::string& error);

    // FreeType's library is never released: cairo's font caches may still hold faces made
    // from it when this set goes away, and the program ends right after the document is made.
    FT_Library library = nullptr;
    FT_Face regularFtFace = nullptr;
    FT_Face boldFtFace = nullptr;
    cairo_font_face_t* regularFace = nullptr; // owned; releases its FT_Face when cairo is done
    cairo_font_face_t* boldFace = nullptr;
};
