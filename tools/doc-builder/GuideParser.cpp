/*
 * Reads the source line by line and sorts each line by how it starts into a command, heading,
 * bullet, note, continuation or paragraph. Text is gathered in one open block, and closing it
 * splits the text into words and appends the block to the last page. Whatever starts a new block
 * or page closes the open one first, which keeps blocks in source order. The first failure records
 * a line and message, and its false travels up through the callers until parse returns the error
 * without a document.
 */
#include "GuideParser.h"

#include "Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The returned views point into the caller's text, which must outlive them; readCommand also uses
// their addresses to find where a field's label begins.
std::vector<std::string_view> tokens(std::string_view text) {
    std::vector<std::string_view> result;
    while (true) {
        text = trimmed(text);
        if (text.empty()) {
            return result;
        }
        std::size_t end = 0;
        while (end < text.size() && !isBlank(text[end])) {
            ++end;
        }
        result.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
}

// Splits running text into words; "*" switches bold on and off and is not printed.
// Returns false when bold text is left open at the end.
bool splitWords(std::string_view text, std::vector<Word>& words) {
    // Bold carries over blanks, so "*Press Z*," becomes the word "Press" in bold and a second word
    // of two spans, bold "Z" and plain ",". Working byte by byte suits UTF-8, since blanks and "*"
    // are ASCII and cannot occur inside a longer sequence.
    bool bold = false;
    Word word;
    auto addToWord = [&](char c) {
        // A new span starts at the first character after a switch, not at the "*" itself, so "**"
        // leaves no empty span behind.
        if (word.empty() || word.back().bold != bold) {
            word.push_back({std::string(), bold});
        }
        word.back().text += c;
    };
    auto endWord = [&] {
        if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    };
    for (const char c : text) {
        if (isBlank(c)) {
            endWord();
        } else if (c == '*') {
            bold = !bold;
        } else {
            addToWord(c);
        }
    }
    endWord();
    return !bold;
}

// The allowed characters include no folder separator, so the name cannot point into another
// folder. The size test refuses a bare ".svg", and the extension must be in lower case.
bool isPictureFileName(std::string_view name) {
    constexpr std::string_view kExtension = ".svg";
    if (name.size() <= kExtension.size() || name.size() > 100 || name.front() == '.' ||
        !name.ends_with(kExtension)) {
        return false;
    }
    for (const char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

class GuideParser {
public:
    ParsedGuide parse(std::string_view source);

private:
    bool readLine(std::string_view line);
    bool readCommand(std::string_view command);
    bool readPicture(const std::vector<std::string_view>& arguments);
    bool readField(std::string_view label);
    bool startPage();
    void openText(BlockKind kind, std::string_view text);
    void addText(std::string_view text);
    bool closeText();
    bool fail(int line, std::string message);

    GuideDocument document;
    int lineNumber = 0;
    // The text block being collected; its words are made when it closes.
    bool textOpen = false;
    Block openBlock;
    std::string openTextContent;
    SourceError error;
};

ParsedGuide GuideParser::parse(std::string_view source) {
    if (source.size() > kMaxGuideSourceBytes) {
        fail(0, "the source is larger than " + std::to_string(kMaxGuideSourceBytes) + " bytes");
        return {std::nullopt, error};
    }
    if (const auto bad = findMalformedUtf8(source)) {
        const std::string_view before = source.substr(0, *bad);
        fail(1 + static_cast<int>(std::count(before.begin(), before.end(), '\n')),
             "the text is not valid UTF-8");
        return {std::nullopt, error};
    }
    // A page exists from the start, so pages.back() is valid in the methods that append blocks,
    // and a source needs no leading @page.
    document.pages.push_back({1, {}});
    std::size_t start = 0;
    while (start < source.size()) {
        std::size_t end = source.find('\n', start);
        if (end == std::string_view::npos) {
            end = source.size();
        }
        ++lineNumber;
        std::string_view line = source.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!readLine(line)) {
            return {std::nullopt, error};
        }
        // After a last line without a newline, end is the source's size and start passes it, which
        // ends the loop. A newline at the very end adds no empty line.
        start = end + 1;
    }
    // The source may end in the middle of a paragraph, bullet or note, which would otherwise be
    // lost.
    if (!closeText()) {
        return {std::nullopt, error};
    }
    // startPage refuses to leave an empty page behind, so just the last one still needs checking
    // here.
    const GuidePage& last = document.pages.back();
    if (last.blocks.empty()) {
        fail(last.line,
             document.pages.size() == 1
                 ? "the guide has nothing on it"
                 : "page " + std::to_string(document.pages.size()) + " has nothing on it");
        return {std::nullopt, error};
    }
    return {std::move(document), {}};
}

bool GuideParser::readLine(std::string_view line) {
    // This runs before comment lines are skipped, so they may not hold control characters either.
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
            return fail(lineNumber, "the line holds a control character");
        }
    }
    // A comment line does not close the open block, so a paragraph may run on past it; a blank
    // line does close it.
    if (line.starts_with('#')) {
        return true;
    }
    const std::string_view text = trimmed(line);
    if (text.empty()) {
        return closeText();
    }
    if (isBlank(line.front())) {
        if (!textOpen) {
            return fail(lineNumber, "an indented line must continue a paragraph, bullet or note");
        }
        addText(text);
        return true;
    }
    if (line.starts_with('@')) {
        return closeText() && readCommand(text.substr(1));
    }
    if (line.starts_with('=')) {
        // The count of = signs is the level: "== Keys" gives 2, a heading, while "=== Keys" gives
        // 3 and is refused, as is a line of = signs alone.
        const std::size_t level = line.find_first_not_of('=');
        if (level == std::string_view::npos || level > 2 || !isBlank(line[level])) {
            return fail(lineNumber, "a heading is \"= Title\" or \"== Heading\", with a space "
                                    "after the = signs");
        }
        if (!closeText()) {
            return false;
        }
        // Headings are closed at once, so an indented line after one is refused rather than joined
        // to it.
        openText(level == 1 ? BlockKind::Title : BlockKind::Heading, text.substr(level));
        return closeText();
    }
    // Without a blank after it, the dash is ordinary text: "-5 degrees" goes on to the paragraph
    // rules below.
    if (line.starts_with('-') && (line.size() == 1 || isBlank(line[1]))) {
        if (!closeText()) {
            return false;
        }
        openText(BlockKind::Bullet, text.substr(1));
        return true;
    }
    if (line.starts_with('>') && (line.size() == 1 || isBlank(line[1]))) {
        // A > line that meets an open note extends it, so two separate notes need a blank line or
        // another block between them.
        if (textOpen && openBlock.kind == BlockKind::Note) {
            addText(text.substr(1));
            return true;
        }
        if (!closeText()) {
            return false;
        }
        openText(BlockKind::Note, text.substr(1));
        return true;
    }
    if (textOpen && openBlock.kind == BlockKind::Paragraph) {
        addText(text);
        return true;
    }
    if (!closeText()) {
        return false;
    }
    openText(BlockKind::Paragraph, text);
    return true;
}

bool GuideParser::readCommand(std::string_view command) {
    const std::vector<std::string_view> words = tokens(command);
    if (words.empty()) {
        return fail(lineNumber, "\"@\" must be followed by a command: @page, @picture or @field");
    }
    const std::vector<std::string_view> arguments(words.begin() + 1, words.end());
    if (words[0] == "page") {
        if (!arguments.empty()) {
            return fail(lineNumber, "@page takes nothing after it");
        }
        return startPage();
    }
    if (words[0] == "picture") {
        return readPicture(arguments);
    }
    if (words[0] == "field") {
        // The label is the rest of the line as written; the words are views into it.
        const auto labelStart =
            static_cast<std::size_t>(words[0].data() - command.data()) + words[0].size();
        return readField(trimmed(command.substr(labelStart)));
    }
    return fail(lineNumber, "unknown command \"@" + std::string(words[0]) +
                                "\"; the commands are @page, @picture and @field");
}

bool GuideParser::readPicture(const std::vector<std::string_view>& arguments) {
    constexpr const char* kUsage = "write @picture FILE.svg HEIGHT-IN-MM [left|right|centre]";
    if (arguments.size() < 2 || arguments.size() > 3) {
        return fail(lineNumber, kUsage);
    }
    Block block;
    block.kind = BlockKind::Picture;
    block.line = lineNumber;
    if (!isPictureFileName(arguments[0])) {
        return fail(lineNumber, "\"" + std::string(arguments[0]) +
                                    "\" is not a picture name: use letters, digits, - and _ "
                                    "and end it with .svg (the file lies in the picture folder)");
    }
    block.pictureFile = arguments[0];
    const std::string_view height = arguments[1];
    const auto [end, status] =
        std::from_chars(height.data(), height.data() + height.size(), block.pictureHeightMm);
    // from_chars stops at the first character it cannot use, so the end test refuses "40mm". It
    // also accepts "inf" and "nan"; isfinite is needed because nan would slip through both range
    // comparisons.
    if (status != std::errc() || end != height.data() + height.size() ||
        !std::isfinite(block.pictureHeightMm) || block.pictureHeightMm < kMinPictureHeightMm ||
        block.pictureHeightMm > kMaxPictureHeightMm) {
        return fail(lineNumber, "the picture's height must be a number of millimetres from " +
                                    std::to_string(static_cast<int>(kMinPictureHeightMm)) + " to " +
                                    std::to_string(static_cast<int>(kMaxPictureHeightMm)));
    }
    if (arguments.size() == 3) {
        if (arguments[2] == "left") {
            block.side = PictureSide::Left;
        } else if (arguments[2] == "right") {
            block.side = PictureSide::Right;
        } else if (arguments[2] == "centre") {
            block.side = PictureSide::Centre;
        } else {
            return fail(lineNumber, kUsage);
        }
    }
    document.pages.back().blocks.push_back(std::move(block));
    return true;
}

bool GuideParser::readField(std::string_view label) {
    Block block;
    block.kind = BlockKind::Field;
    block.line = lineNumber;
    if (!splitWords(label, block.words)) {
        return fail(lineNumber, "this field's label starts bold text with * but never ends it");
    }
    if (block.words.empty()) {
        return fail(lineNumber, "write @field LABEL: the label says what to write on the line");
    }
    document.pages.back().blocks.push_back(std::move(block));
    return true;
}

bool GuideParser::startPage() {
    GuidePage& current = document.pages.back();
    // readLine has closed the open block before this, so text written just above @page already
    // counts.
    if (current.blocks.empty()) {
        return fail(lineNumber,
                    "page " + std::to_string(document.pages.size()) + " has nothing on it");
    }
    if (static_cast<int>(document.pages.size()) >= kMaxGuidePages) {
        return fail(lineNumber,
                    "the guide may have at most " + std::to_string(kMaxGuidePages) + " pages");
    }
    document.pages.push_back({lineNumber, {}});
    return true;
}

void GuideParser::openText(BlockKind kind, std::string_view text) {
    textOpen = true;
    // The previous block must be closed by now, or its text would be dropped here. A fresh one is
    // needed because closeText moves the old one out.
    openBlock = Block{};
    openBlock.kind = kind;
    openBlock.line = lineNumber;
    openTextContent = trimmed(text);
}

void GuideParser::addText(std::string_view text) {
    // The joining space keeps the last word of one line apart from the first word of the next.
    // Bold may run across the line break, since the words are split after joining.
    openTextContent += ' ';
    openTextContent += text;
}

bool GuideParser::closeText() {
    if (!textOpen) {
        return true;
    }
    textOpen = false;
    if (!splitWords(openTextContent, openBlock.words)) {
        // Problems are reported at the line where the block began, since it may close many lines
        // later.
        return fail(openBlock.line, std::string("this ") + blockKindName(openBlock.kind) +
                                        " starts bold text with * but never ends it");
    }
    if (openBlock.words.empty()) {
        return fail(openBlock.line,
                    std::string("this ") + blockKindName(openBlock.kind) + " has no text");
    }
    document.pages.back().blocks.push_back(std::move(openBlock));
    return true;
}

bool GuideParser::fail(int line, std::string message) {
    error = {line, std::move(message)};
    return false;
}

} // namespace

ParsedGuide parseGuide(std::string_view source) {
    return GuideParser().parse(source);
}
