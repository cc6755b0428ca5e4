/*
 * Opens the two font files with FreeType and wraps each in a cairo face, keeping both handles:
 * cairo's for drawing, FreeType's for asking which characters the font has. load must succeed
 * before either is used. A FreeType face belongs to its cairo face once wrapped, so the destructor
 * just drops the cairo references.
 */
#include "FontSet.h"

#include "Utf8.h"

#include <cairo-ft.h>

namespace {

// Tied to each cairo face so that its FreeType face lives exactly as long as cairo needs it.
const cairo_user_data_key_t kFreeTypeFaceKey{};

void releaseFreeTypeFace(void* face) {
    FT_Done_Face(static_cast<FT_Face>(face));
}

} // namespace

FontSet::~FontSet() {
    if (regularFace != nullptr) {
        cairo_font_face_destroy(regularFace);
    }
    if (boldFace != nullptr) {
        cairo_font_face_destroy(boldFace);
    }
}

bool FontSet::load(const std::filesystem::path& folder, std::string& error) {
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType could not be started";
        return false;
    }
    return loadFace(folder / "LiberationSans-Regular.ttf", regularFtFace, regularFace, error) &&
           loadFace(folder / "LiberationSans-Bold.ttf", boldFtFace, boldFace, error);
}

bool FontSet::loadFace(const std::filesystem::path& file, FT_Face& ftFace, cairo_font_face_t*& face,
                       std::string& error) {
    if (FT_New_Face(library, file.c_str(), 0, &ftFace) != 0) {
        error = "cannot read the font " + file.string() + " (is fonts-liberation2 installed?)";
        return false;
    }
    face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    const cairo_status_t status =
        cairo_font_face_set_user_data(face, &kFreeTypeFaceKey, ftFace, releaseFreeTypeFace);
    // The release hook was not attached, so both faces are let go by hand, the cairo face first
    // because it refers to the FreeType one.
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        face = nullptr;
        FT_Done_Face(ftFace);
        ftFace = nullptr;
        error = "cairo could not use the font " + file.string();
        return false;
    }
    return true;
}

char32_t FontSet::firstMissingGlyph(std::string_view text, bool bold) const {
    const FT_Face ftFace = bold ? boldFtFace : regularFtFace;
    char32_t missing = 0;
    forEachCodePoint(text, [&](char32_t c) {
        // Glyph index 0 means the font has no glyph for the character. The callback cannot stop
        // the walk, so testing missing first is what keeps the earliest find.
        if (missing == 0 && FT_Get_Char_Index(ftFace, c) == 0) {
            missing = c;
        }
    });
    return missing;
}
