#pragma once
// The program's settings that a document's source names instead of repeating them, so that the
// printed text always says what the program itself uses: "{competitionEmailAddress}" is printed
// as the address competition entries are sent to.
//
// Rules:
//   - A placeholder is a setting's name in braces, on one line.
//   - Any other "{" stops the build at its line: a misspelt name must not be printed as it is.
//   - A setting's value holds no line break, so line numbers stay those of the source.

#include "GuideParser.h"

#include <string>
#include <string_view>

bool expandSettings(std::string_view source, std::string& expanded, SourceError& error);
