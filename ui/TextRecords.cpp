/*
 * Splits text at white space into words that remember their line, then deals those words out as a
 * header and as records of fixed length. Words, headers and records are views into the stored
 * text, so they are valid only until the next parse and while this object lives.
 */
#include "ui/TextRecords.h"

#include "platform/FileReading.h"

#include <charconv>

bool TextRecords::read(const std::filesystem::path& path, std::string& error) {
    std::vector<std::uint8_t> bytes;
    // A failed read returns before parse, so the words of an earlier text stay.
    if (!readWholeFile(path, kMaxFileBytes, bytes, error)) {
        return false;
    }
    parse(std::string(bytes.begin(), bytes.end()));
    return true;
}

void TextRecords::parse(std::string text) {
    contents = std::move(text);
    words.clear();
    int line = 1;
    std::size_t i = 0;
    while (i < contents.size()) {
        const char c = contents[i];
        if (c == '\n') {
            ++line;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < contents.size() && contents[i] != ' ' && contents[i] != '\t' &&
               contents[i] != '\r' && contents[i] != '\n' && contents[i] != '\v' &&
               contents[i] != '\f') {
            ++i;
        }
        words.push_back({std::string_view(contents).substr(start, i - start), line});
    }
}

std::vector<std::string_view> TextRecords::header(std::size_t headerWords) const {
    std::vector<std::string_view> result;
    for (std::size_t i = 0; i < headerWords && i < words.size(); ++i) {
        result.push_back(words[i].text);
    }
    return result;
}

std::vector<TextRecords::Record>
TextRecords::records(std::size_t fieldCount, std::size_t headerWords, Skipped& skipped) const {
    std::vector<Record> result;
    Record current;
    for (std::size_t i = headerWords; i < words.size(); ++i) {
        if (!current.fields.empty() && words[i].line != current.line) {
            skipped.add(current.line);
            current.fields.clear();
        }
        if (current.fields.empty()) {
            current.line = words[i].line;
        }
        current.fields.push_back(words[i].text);
        if (current.fields.size() == fieldCount) {
            result.push_back(current);
            current.fields.clear();
        }
    }
    if (!current.fields.empty()) {
        skipped.add(current.line);
    }
    return result;
}

void TextRecords::Skipped::add(int line) {
    // The first call takes its line whatever firstLine holds; later ones only lower it.
    if (count++ == 0 || line < firstLine) {
        firstLine = line;
    }
}

bool TextRecords::toInt(std::string_view word, int& value) {
    const char* end = word.data() + word.size();
    const auto [next, error] = std::from_chars(word.data(), end, value);
    // Conversion stops at the first character that doesn't fit, so "12px" is refused by the end
    // check, though value is already 12 by then. An empty word, a leading plus sign or an overflow
    // is an error.
    return error == std::errc() && next == end;
}
