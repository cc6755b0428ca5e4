#pragma once
// Pictures of text: the words of a text entry wrapped within its box and drawn in Liberation
// Sans Bold, each resolution rendered at its own size so that both are sharp.
//
// Rules:
//   - Lines break where "\n" was written and wrap between words within the box; where the
//     line breaks fall is decided once, so both resolutions carry the same lines.
//   - Lines start at the top of the box, one line height apart; each line is left-aligned or
//     centred.
//   - A word wider than the box, or more lines than the box holds, is an error.

#include "AtlasManifest.h"
#include "AtlasPicture.h"
#include "FontRasterizer.h"

#include <string>

bool makeTextPicture(FontRasterizer& font, const TextEntry& entry, AtlasPicture& picture,
                     std::string& error);
