#pragma once
// Turns a read guide into the bytes of a PDF file: one A4 page per page of the source.
// The file carries fixed dates, so building the same source twice gives the same bytes.

#include "FontSet.h"
#include "GuideDocument.h"
#include "GuideParser.h"
#include "Illustration.h"

#include <string>

bool renderGuidePdf(const GuideDocument& document, const FontSet& fonts,
                    const IllustrationSet& illustrations, std::string& pdf, SourceError& error);
