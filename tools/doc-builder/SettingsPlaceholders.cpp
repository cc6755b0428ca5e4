/*
 * Copies the source from left to right, replacing each name in braces with its value from a fixed
 * table. The first brace that is not closed on its line, or whose name is unknown, ends the work
 * with the line it stands on.
 */
#include "SettingsPlaceholders.h"

#include "app/Settings.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// A new entry needs the array's size raised, and the error message below lists the names by hand.
constexpr std::array<std::pair<std::string_view, std::string_view>, 1> kSettings{{
    {"competitionEmailAddress", kCompetitionEmailAddress},
}};

// Lines count from 1: after two line breaks the result is 3.
int lineOf(std::string_view source, std::size_t at) {
    return 1 + static_cast<int>(std::count(source.begin(), source.begin() + at, '\n'));
}

} // namespace

// On failure, expanded holds only the text before the faulty brace.
bool expandSettings(std::string_view source, std::string& expanded, SourceError& error) {
    expanded.clear();
    expanded.reserve(source.size());
    std::size_t done = 0;
    for (std::size_t open = source.find('{'); open != std::string_view::npos;
         open = source.find('{', done)) {
        expanded.append(source.substr(done, open - done));
        const std::size_t close = source.find_first_of("}\n", open);
        if (close == std::string_view::npos || source[close] != '}') {
            error = {lineOf(source, open), "a \"{\" must be closed by \"}\" on the same line"};
            return false;
        }
        const std::string_view name = source.substr(open + 1, close - open - 1);
        const auto setting = std::find_if(kSettings.begin(), kSettings.end(),
                                          [&](const auto& entry) { return entry.first == name; });
        if (setting == kSettings.end()) {
            error = {lineOf(source, open), "\"{" + std::string(name) +
                                               "}\" names no setting a document may quote; "
                                               "there is {competitionEmailAddress}"};
            return false;
        }
        expanded.append(setting->second);
        // The search resumes in the source after the brace, so inserted values are not expanded
        // again.
        done = close + 1;
    }
    expanded.append(source.substr(done));
    return true;
}
