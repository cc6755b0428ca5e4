/*
 * Lays a page out from top to bottom along one cursor, y, drawing each block as soon as its place
 * is known. compose() resets the page state, draws the frame and hands each block to a place
 * method. That method opens the block with startBlock(), has its words broken into lines, records
 * its bottom edge and draws it, then leaves y and pendingGap for the next block. A side picture
 * leaves y at its top and sets floating, which shortens lines until text passes it or clearFloat()
 * moves below it. The word widths measured by breakLines() are shared with the drawing code, so
 * breaking must come before drawing, block by block.
 */
#include "PageComposer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <utility>

namespace {

// A picture 50 mm high comes to 50 * 72 / 25.4 = 141.7 points.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kPi = std::numbers::pi;

// The text area.
constexpr double kContentLeft = 56;
// The text area is 595.28 - 2 * 56 = 483.28 points wide.
constexpr double kContentRight = kPageWidthPt - 56;
constexpr double kContentTop = 62;
constexpr double kContentBottom = kPageHeightPt - 64;

// Page furniture: a band of the accent colour along the top, a quiet footer.
constexpr double kBandHeight = 10;
constexpr double kFooterBaseline = kPageHeightPt - 34;
constexpr double kFooterSize = 9;

// Colours, as fractions of full intensity.
struct Rgb {
    double r, g, b;
};
constexpr Rgb kInk{34 / 255.0, 34 / 255.0, 34 / 255.0};
constexpr Rgb kAccent{1.0, 100 / 255.0, 0.0}; // the program's orange for what matters
constexpr Rgb kPanel{245 / 255.0, 245 / 255.0, 245 / 255.0};
constexpr Rgb kQuiet{120 / 255.0, 120 / 255.0, 120 / 255.0};

// The values follow the order of TextStyle's fields: size, line height, space before, space after,
// all bold, accent. Neighbouring spaces are not added up: a heading (14 before) under a paragraph
// (7 after) stands 14 below it, not 21.
constexpr PageComposer::TextStyle kTitleStyle{30, 36, 24, 14, true, true};
constexpr PageComposer::TextStyle kHeadingStyle{18, 24, 14, 5, true, false};
constexpr PageComposer::TextStyle kParagraphStyle{12, 17, 6, 7, false, false};
constexpr PageComposer::TextStyle kBulletStyle{12, 17, 0, 3, false, false};
constexpr PageComposer::TextStyle kNoteStyle{11.5, 16.5, 8, 12, false, false};
// Form fields are spaced for handwriting.
constexpr PageComposer::TextStyle kFieldStyle{12, 17, 22, 10, true, false};

// The dot ends 8 + 3.4 = 11.4 from the left, which leaves 10.6 points before the text.
constexpr double kBulletIndent = 22;  // text of a bullet item, from the line's left
constexpr double kBulletDotInset = 8; // centre of the dot, from the line's left
constexpr double kBulletDotRadius = 3.4;
// With no picture on the left the mark starts at 56 - 14 = 42, outside the text area. Beside a
// left picture the text starts 16 past it, so the mark still clears the picture by 2.
constexpr double kHeadingMarkGap = 14; // the heading's mark hangs this far left of the text
constexpr double kHeadingMarkWidth = 6;
constexpr double kHeadingMarkShare = 0.8; // of the heading's font size, the mark's height
constexpr double kNotePadding = 10;       // above, below and right of a note's text
constexpr double kNoteTextInset = 20;     // left of a note's text, past its stripe
constexpr double kNoteStripe = 5;
constexpr double kNoteCorner = 8;
constexpr double kFloatGap = 16;          // between a side picture and the text beside it
constexpr double kPictureSpaceBefore = 6; // around pictures that stand on their own
constexpr double kPictureSpaceAfter = 12;
// The widest side picture is 0.6 * 483.28 = 290 points, which leaves 193.3 - 16 = 177.3 for the
// text beside it.
constexpr double kMaxFloatShare = 0.6;   // of the text area's width, for a side picture
// A label can be at most 483.28 - 140 = 343.28 points wide, so the line to write on is at least
// 140 - 8 = 132 long.
constexpr double kFieldMinWriting = 140; // room left to write in after a field's label
constexpr double kFieldGap = 8;          // between a field's label and its line
constexpr double kFieldRule = 0.8;       // thickness of the line to write on

void setColour(cairo_t* cairo, const Rgb& colour) {
    cairo_set_source_rgb(cairo, colour.r, colour.g, colour.b);
}

void roundedRectangle(cairo_t* cairo, double left, double top, double right, double bottom,
                      double radius) {
    // Without a new sub-path, cairo_arc would draw a line from the current point to the first
    // corner.
    cairo_new_sub_path(cairo);
    // Cairo's y axis points down, so growing angles run clockwise: top right, bottom right, bottom
    // left, top left. cairo_arc adds the straight edges between the corners itself.
    cairo_arc(cairo, right - radius, top + radius, radius, -kPi / 2, 0);
    cairo_arc(cairo, right - radius, bottom - radius, radius, 0, kPi / 2);
    cairo_arc(cairo, left + radius, bottom - radius, radius, kPi / 2, kPi);
    cairo_arc(cairo, left + radius, top + radius, radius, kPi, 3 * kPi / 2);
    cairo_close_path(cairo);
}

// Joins the spans of a word, which may change weight in the middle, so that it can be tested or
// quoted as one string.
std::string wordText(const Word& word) {
    std::string text;
    for (const TextSpan& span : word) {
        text += span.text;
    }
    return text;
}

// The e-mail address a word of running text is, without the punctuation that ends its sentence;
// empty when it is none. Only the letters of plain addresses count, so the address can be put
// in a link as it is.
std::string emailAddressIn(std::string word) {
    // Several marks in a row, such as ").", are all taken off. This comes before the search for a
    // dot, so a sentence's full stop is not mistaken for the one in the domain.
    while (!word.empty() && std::strchr(".,;:!?)", word.back()) != nullptr) {
        word.pop_back();
    }
    const std::size_t at = word.find('@');
    // There must be something before the "@" and a dot somewhere after it.
    if (at == std::string::npos || at == 0 || word.find('.', at) == std::string::npos) {
        return {};
    }
    // A quote or a backslash is refused here, because drawLines() puts the address between single
    // quotes in the link's attributes. The cast matters, as isalnum is undefined for negative char
    // values.
    for (const char c : word) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && std::strchr("@._%+-", c) == nullptr) {
            return {};
        }
    }
    return word;
}

// Turns points into text for error messages: 28.35 points give "10.0 mm".
std::string millimetres(double points) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f mm", points / kPointsPerMm);
    return text;
}

} // namespace

// The context is kept as a plain pointer, and the fonts and illustrations as references, so all
// three must outlive the composer. Only the footer is owned.
PageComposer::PageComposer(cairo_t* cairo, const FontSet& fonts,
                           const IllustrationSet& illustrations, std::string footer)
    : cairo(cairo), fonts(fonts), illustrations(illustrations), footer(std::move(footer)) {}

// All page state is reset first, so one composer can do several pages in turn. A block that cannot
// be placed ends the page at once, with the earlier blocks already drawn; one that runs past the
// bottom does not, and is reported after the loop.
bool PageComposer::compose(const GuidePage& page, int number, int pageCount,
                           SourceError& pageError) {
    pageNumber = number;
    // Lets fail() reach the caller's object from any place method; the pointer is meant for this
    // call alone.
    error = &pageError;
    y = kContentTop;
    pendingGap = 0;
    // Makes the first block skip its space before, so a title starts at 62 and not at 62 + 24.
    atTopOfRoom = true;
    floating = Float{};
    lowest = kContentTop;
    spill = nullptr;
    drawFrame(number, pageCount);
    for (const Block& block : page.blocks) {
        bool placed = false;
        switch (block.kind) {
        case BlockKind::Title:
            // A title takes the full width below a side picture, while headings, paragraphs and
            // bullets may run beside one.
            clearFloat();
            placed = placeText(block, kTitleStyle);
            break;
        case BlockKind::Heading:
            placed = placeText(block, kHeadingStyle);
            break;
        case BlockKind::Paragraph:
            placed = placeText(block, kParagraphStyle);
            break;
        case BlockKind::Bullet:
            placed = placeBullet(block);
            break;
        case BlockKind::Note:
            placed = placeNote(block);
            break;
        case BlockKind::Picture:
            placed = placePicture(block);
            break;
        case BlockKind::Field:
            placed = placeField(block);
            break;
        }
        if (!placed) {
            return false;
        }
    }
    // The line reported is that of the first block to cross the edge, but the amount comes from
    // the lowest block. With lowest at 806.24 the page is 806.24 - 777.89 = 28.35 points over,
    // printed as 10.0 mm.
    if (spill != nullptr) {
        // Reported once the whole page is laid out, so that the message says how much to cut.
        return fail(*spill, "page " + std::to_string(pageNumber) + " is too full: it ends " +
                                millimetres(lowest - kContentBottom) +
                                " below the text area, and this " + blockKindName(spill->kind) +
                                " is the first to spill over; shorten the page or move something "
                                "to the next one");
    }
    return true;
}

// Places titles, headings and paragraphs. The block must hold at least one word, since the first
// and last lines are read without a check.
bool PageComposer::placeText(const Block& block, const TextStyle& style) {
    startBlock(style.spaceBefore);
    std::vector<Line> lines;
    if (!breakLines(block, style, y, 0, 0, lines)) {
        return false;
    }
    // Taken from the last line rather than from the number of lines, because breakLines() may have
    // skipped down past a picture.
    const double bottom = lines.back().top + style.lineHeight;
    noteBottom(block, bottom);
    if (block.kind == BlockKind::Heading) {
        // For a heading the mark is 18 * 0.8 = 14.4 high, centred in the 24-point line: it runs
        // from 4.8 to 19.2 below the line's top. A radius of half its width makes its ends round.
        const double markHeight = style.size * kHeadingMarkShare;
        const double markLeft = lines.front().left - kHeadingMarkGap;
        const double middle = lines.front().top + style.lineHeight / 2;
        setColour(cairo, kAccent);
        roundedRectangle(cairo, markLeft, middle - markHeight / 2, markLeft + kHeadingMarkWidth,
                         middle + markHeight / 2, kHeadingMarkWidth / 2);
        cairo_fill(cairo);
    }
    drawLines(block, style, lines);
    y = bottom;
    pendingGap = style.spaceAfter;
    return true;
}

bool PageComposer::placeBullet(const Block& block) {
    startBlock(kBulletStyle.spaceBefore);
    std::vector<Line> lines;
    // The indent applies to every line, so wrapped lines align with the text and not with the dot.
    if (!breakLines(block, kBulletStyle, y, kBulletIndent, 0, lines)) {
        return false;
    }
    const double bottom = lines.back().top + kBulletStyle.lineHeight;
    noteBottom(block, bottom);
    const Line& first = lines.front();
    setColour(cairo, kAccent);
    // Showing text leaves a current point behind, and the arc would be joined to it by a line if
    // the path were not cleared.
    cairo_new_path(cairo);
    // Takes the indent back off the first line's left, so the dot moves along when the item stands
    // beside a left picture.
    cairo_arc(cairo, first.left - kBulletIndent + kBulletDotInset,
              first.top + kBulletStyle.lineHeight / 2, kBulletDotRadius, 0, 2 * kPi);
    cairo_fill(cairo);
    drawLines(block, kBulletStyle, lines);
    y = bottom;
    pendingGap = kBulletStyle.spaceAfter;
    return true;
}

bool PageComposer::placeNote(const Block& block) {
    // The panel spans the whole text area, so it has to start below any side picture.
    clearFloat();
    startBlock(kNoteStyle.spaceBefore);
    const double top = y;
    std::vector<Line> lines;
    // Lines are broken before anything is drawn, because the panel's height depends on them and
    // the panel must lie under the text.
    if (!breakLines(block, kNoteStyle, top + kNotePadding, kNoteTextInset, kNotePadding, lines)) {
        return false;
    }
    // A note of one line is 10 + 16.5 + 10 = 36.5 points high.
    const double bottom = lines.back().top + kNoteStyle.lineHeight + kNotePadding;
    noteBottom(block, bottom);
    // The panel's path is kept after filling and becomes the clip, which rounds the stripe's outer
    // corners. The restore removes the clip again; otherwise it would cut off everything drawn
    // later on the page.
    cairo_save(cairo);
    roundedRectangle(cairo, kContentLeft, top, kContentRight, bottom, kNoteCorner);
    setColour(cairo, kPanel);
    cairo_fill_preserve(cairo);
    cairo_clip(cairo);
    setColour(cairo, kAccent);
    cairo_rectangle(cairo, kContentLeft, top, kNoteStripe, bottom - top);
    cairo_fill(cairo);
    cairo_restore(cairo);
    drawLines(block, kNoteStyle, lines);
    y = bottom;
    pendingGap = kNoteStyle.spaceAfter;
    return true;
}

bool PageComposer::placePicture(const Block& block) {
    const auto found = illustrations.find(block.pictureFile);
    if (found == illustrations.end()) {
        return fail(block, "the picture " + block.pictureFile + " was not loaded");
    }
    const Illustration& picture = *found->second;
    // The source gives only the height; the width follows from the aspect. At 50 mm and an aspect
    // of 1.5 the picture is 141.7 high and 212.6 wide.
    const double height = block.pictureHeightMm * kPointsPerMm;
    const double width = height * picture.aspect();
    const double areaWidth = kContentRight - kContentLeft;
    // Moves below an earlier side picture, so there is at most one at a time and a single Float is
    // enough.
    clearFloat();
    double left = 0;
    if (block.side == PictureSide::Centre) {
        if (width > areaWidth) {
            return fail(block, "the picture " + block.pictureFile + " is " +
                                   millimetres(width - areaWidth) +
                                   " wider than the text area at this height; make it lower");
        }
        startBlock(kPictureSpaceBefore);
        left = kContentLeft + (areaWidth - width) / 2;
    } else {
        if (width > kMaxFloatShare * areaWidth) {
            return fail(block, "the picture " + block.pictureFile +
                                   " is too wide to stand beside text at this height; make it "
                                   "lower or put it in the centre");
        }
        // A side picture asks for no space of its own, but still keeps the gap the block above it
        // wants.
        startBlock(0);
        left = block.side == PictureSide::Left ? kContentLeft : kContentRight - width;
    }
    // Recorded for side pictures too: y stays at their top, so a picture reaching past the text
    // area would otherwise go unnoticed.
    noteBottom(block, y + height);
    std::string drawError;
    if (!picture.draw(cairo, left, y, width, height, drawError)) {
        return fail(block, drawError);
    }
    // Only a centred picture uses up height. Beside a side picture y stays where it is, and the
    // next block starts there without a gap.
    if (block.side == PictureSide::Centre) {
        y += height;
        pendingGap = kPictureSpaceAfter;
    } else {
        // The text that follows starts level with the picture's top.
        floating = {true, block.side, left, left + width, y, y + height};
        pendingGap = 0;
        atTopOfRoom = true;
    }
    return true;
}

bool PageComposer::placeField(const Block& block) {
    clearFloat();
    startBlock(kFieldStyle.spaceBefore);
    std::vector<Line> lines;
    // The room to write in is passed as a right inset, so a label that would eat into it wraps to
    // a second line and is refused below.
    if (!breakLines(block, kFieldStyle, y, 0, kFieldMinWriting, lines)) {
        return false;
    }
    if (lines.size() > 1) {
        return fail(block, "this field's label is too long: it must leave room on its line to "
                           "write in");
    }
    const Line& line = lines.front();
    // Adds up the label's width just as drawLines() advances, from the widths breakLines() left.
    // Words of 40 and 30 with a space of 3 end 73 from the left, and the rule starts at 81.
    double labelRight = line.left;
    for (std::size_t i = line.first; i < line.first + line.count; ++i) {
        labelRight += widths[i] + (i > line.first ? spaceWidth(kFieldStyle) : 0);
    }
    const double bottom = line.top + kFieldStyle.lineHeight;
    noteBottom(block, bottom);
    drawLines(block, kFieldStyle, lines);
    const double baseline = line.top + baselineOffset(kFieldStyle);
    setColour(cairo, kQuiet);
    cairo_set_line_width(cairo, kFieldRule);
    cairo_move_to(cairo, labelRight + kFieldGap, baseline);
    cairo_line_to(cairo, kContentRight, baseline);
    cairo_stroke(cairo);
    y = bottom;
    pendingGap = kFieldStyle.spaceAfter;
    return true;
}

// Fills each line with as many words as fit before starting the next. It also refills widths,
// which drawLines() and placeField() then read for the same block. A block without words gives no
// lines.
bool PageComposer::breakLines(const Block& block, const TextStyle& style, double top,
                              double insetLeft, double insetRight, std::vector<Line>& lines) {
    widths.clear();
    for (const Word& word : block.words) {
        widths.push_back(wordWidth(word, style));
    }
    const double space = spaceWidth(style);
    double lineTop = top;
    std::size_t next = 0;
    while (next < block.words.size()) {
        double left = kContentLeft;
        double right = kContentRight;
        const bool besidePicture = floating.active && lineTop < floating.bottom &&
                                   lineTop + style.lineHeight > floating.top;
        if (besidePicture && floating.side == PictureSide::Left) {
            left = floating.right + kFloatGap;
        } else if (besidePicture) {
            right = floating.left - kFloatGap;
        }
        // Insets count from the room that is left, so a bullet beside a left picture is indented
        // from the picture's edge.
        left += insetLeft;
        right -= insetRight;
        if (widths[next] > right - left) {
            if (besidePicture) {
                // A line starting exactly at the picture's bottom no longer overlaps it, so the
                // next round has the full width and the word either fits or fails; the loop cannot
                // repeat this step for the same word.
                lineTop = floating.bottom; // too narrow here; carry on below the picture
                continue;
            }
            return fail(block, "the word \"" + wordText(block.words[next]) +
                                   "\" is too long to fit on a line");
        }
        // The first word is known to fit, so every line takes at least one and the loop moves on.
        // In a room of 100 with a space of 3, words of 40, 30 and 25 break after the second: 73
        // fits, 73 + 3 + 25 = 101 does not.
        double used = widths[next];
        std::size_t count = 1;
        while (next + count < block.words.size() &&
               used + space + widths[next + count] <= right - left) {
            used += space + widths[next + count];
            ++count;
        }
        lines.push_back({left, lineTop, next, count});
        next += count;
        lineTop += style.lineHeight;
    }
    return true;
}

// Needs the widths that breakLines() measured for this same block and style; calling it after
// another block was broken would space the words wrongly.
void PageComposer::drawLines(const Block& block, const TextStyle& style,
                             const std::vector<Line>& lines) {
    setColour(cairo, style.accent ? kAccent : kInk);
    const double space = spaceWidth(style);
    const double baseline = baselineOffset(style);
    for (const Line& line : lines) {
        double x = line.left;
        for (std::size_t i = line.first; i < line.first + line.count; ++i) {
            const std::string address = emailAddressIn(wordText(block.words[i]));
            if (!address.empty()) {
                const std::string link = "uri='mailto:" + address + "'";
                // The tag encloses all spans of the word, including punctuation that is not part
                // of the address. Begin and end must stay paired.
                cairo_tag_begin(cairo, CAIRO_TAG_LINK, link.c_str());
            }
            double spanX = x;
            for (const TextSpan& span : block.words[i]) {
                // Set again for each span, because measuring and showing both use the context's
                // current font, which the previous span may have changed.
                setFont(style, span.bold);
                cairo_text_extents_t extents;
                cairo_text_extents(cairo, span.text.c_str(), &extents);
                cairo_move_to(cairo, spanX, line.top + baseline);
                cairo_show_text(cairo, span.text.c_str());
                spanX += extents.x_advance;
            }
            if (!address.empty()) {
                cairo_tag_end(cairo, CAIRO_TAG_LINK);
            }
            // Advances by the measured width, so the words land where breakLines() reckoned them.
            x += widths[i] + space;
        }
    }
}

void PageComposer::setFont(const TextStyle& style, bool bold) {
    cairo_set_font_face(cairo, fonts.face(bold || style.allBold));
    cairo_set_font_size(cairo, style.size);
}

// Sums the advances, not the inked widths, and measures each span in its own weight, as
// drawLines() does.
double PageComposer::wordWidth(const Word& word, const TextStyle& style) {
    double width = 0;
    for (const TextSpan& span : word) {
        setFont(style, span.bold);
        cairo_text_extents_t extents;
        cairo_text_extents(cairo, span.text.c_str(), &extents);
        width += extents.x_advance;
    }
    return width;
}

// Measured in the style's base weight even between bold words, so one value serves the whole
// block, both when breaking and when drawing.
double PageComposer::spaceWidth(const TextStyle& style) {
    setFont(style, false);
    cairo_text_extents_t extents;
    cairo_text_extents(cairo, " ", &extents);
    return extents.x_advance;
}

// Distance from a line's top to its baseline. With a line height of 17, an ascent of 11 and a
// descent of 3 it is (17 - 14) / 2 + 11 = 12.5. The base weight decides, so bold spans share the
// baseline of their line.
double PageComposer::baselineOffset(const TextStyle& style) {
    setFont(style, false);
    cairo_font_extents_t extents;
    cairo_font_extents(cairo, &extents);
    // The letters sit in the middle of their line box.
    return (style.lineHeight - (extents.ascent + extents.descent)) / 2 + extents.ascent;
}

// Moves y to where the block begins, using the larger of the two gaps: a paragraph's 7 and a
// note's 8 give 8. Also drops a side picture that y has already passed.
void PageComposer::startBlock(double spaceBefore) {
    if (floating.active && y >= floating.bottom) {
        floating.active = false;
    }
    if (!atTopOfRoom) {
        y += std::max(pendingGap, spaceBefore);
    }
    pendingGap = 0;
    atTopOfRoom = false;
}

// Must run before startBlock(), which uses the gap set here. With y at 150 and a picture ending at
// 200, a note then starts at 212 (12 beats its 8) and a field at 222 (its 22 beats 12). Text that
// already reaches below the picture keeps its y and its gap.
void PageComposer::clearFloat() {
    if (!floating.active) {
        return;
    }
    if (y < floating.bottom) {
        y = floating.bottom;
        pendingGap = std::max(pendingGap, kPictureSpaceAfter);
        // Still true when the picture was the last block placed, and startBlock() would then skip
        // the gap.
        atTopOfRoom = false;
    }
    floating.active = false;
}

// Only records the overflow, so layout can go on and find the full extent. A block that ends
// exactly on the edge still fits.
void PageComposer::noteBottom(const Block& block, double bottom) {
    lowest = std::max(lowest, bottom);
    if (bottom > kContentBottom && spill == nullptr) {
        spill = &block;
    }
}

void PageComposer::drawFrame(int number, int pageCount) {
    setColour(cairo, kAccent);
    cairo_rectangle(cairo, 0, 0, kPageWidthPt, kBandHeight);
    cairo_fill(cairo);

    cairo_set_font_face(cairo, fonts.face(false));
    cairo_set_font_size(cairo, kFooterSize);
    setColour(cairo, kQuiet);
    cairo_move_to(cairo, kContentLeft, kFooterBaseline);
    cairo_show_text(cairo, footer.c_str());
    const std::string pageText =
        "page " + std::to_string(number) + " of " + std::to_string(pageCount);
    // Measured so that the page number can end at the right edge of the text area.
    cairo_text_extents_t extents;
    cairo_text_extents(cairo, pageText.c_str(), &extents);
    cairo_move_to(cairo, kContentRight - extents.x_advance, kFooterBaseline);
    cairo_show_text(cairo, pageText.c_str());
}

// Returns false so that a caller can report and give up in one statement. It writes through error,
// which compose() must have set.
bool PageComposer::fail(const Block& block, std::string message) {
    *error = {block.line, std::move(message)};
    return false;
}
