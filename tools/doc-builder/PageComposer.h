#pragma once
// Lays out one page of the guide on an A4 page and draws it: text wrapped into the page's text
// area and around pictures that stand beside it, bullets, shaded notes, pictures, the lines of
// a form to fill in, and the page's band and footer. E-mail addresses in the text are links
// that open the reader's e-mail program. The pages are planned in the source, so a page whose
// content does not fit is an error, reported at the block that spills over.

#include "FontSet.h"
#include "GuideDocument.h"
#include "GuideParser.h"
#include "Illustration.h"

#include <cairo.h>

#include <cstddef>
#include <string>
#include <vector>

inline constexpr double kPageWidthPt = 595.2756; // A4, in points
inline constexpr double kPageHeightPt = 841.8898;

class PageComposer {
public:
    // `footer` is printed at the foot of every page, before its number.
    PageComposer(cairo_t* cairo, const FontSet& fonts, const IllustrationSet& illustrations,
                 std::string footer);

    bool compose(const GuidePage& page, int pageNumber, int pageCount, SourceError& error);

    // How each kind of text is set.
    struct TextStyle {
        double size;        // font size, points
        double lineHeight;  // distance between baselines, points
        double spaceBefore; // least room above the block, points
        double spaceAfter;  // least room below the block, points
        bool allBold;       // headings are bold throughout
        bool accent;        // in the accent colour instead of ink
    };

private:
    // One line of a text block: which words, and where its box starts.
    struct Line {
        double left;
        double top;
        std::size_t first;
        std::size_t count;
    };

    // A picture standing beside the text; lines that pass it are shortened.
    struct Float {
        bool active = false;
        PictureSide side = PictureSide::Left;
        double left = 0, right = 0, top = 0, bottom = 0;
    };

    bool placeText(const Block& block, const TextStyle& style);
    bool placeBullet(const Block& block);
    bool placeNote(const Block& block);
    bool placePicture(const Block& block);
    bool placeField(const Block& block);

    // Breaks the words into lines from `top` down, `insetLeft` and `insetRight` inside the
    // room each line has; returns false when a word is wider than any line can be.
    bool breakLines(const Block& block, const TextStyle& style, double top, double insetLeft,
                    double insetRight, std::vector<Line>& lines);
    void drawLines(const Block& block, const TextStyle& style, const std::vector<Line>& lines);
    void setFont(const TextStyle& style, bool bold);
    double wordWidth(const Word& word, const TextStyle& style);
    double spaceWidth(const TextStyle& style);
    double baselineOffset(const TextStyle& style);

    void startBlock(double spaceBefore);
    void clearFloat();
    void noteBottom(const Block& block, double bottom);
    void drawFrame(int pageNumber, int pageCount);
    bool fail(const Block& block, std::string message);

    cairo_t* cairo;
    const FontSet& fonts;
    const IllustrationSet& illustrations;
    std::string footer;

    // State of the page being composed.
    int pageNumber = 0;
    double y = 0;            // top of the free room below what is placed
    double pendingGap = 0;   // room the last block asked to keep below it
    bool atTopOfRoom = true; // at the page's top, or beside a picture just placed: no gap
    Float floating;
    double lowest = 0;            // bottom of the lowest block placed
    const Block* spill = nullptr; // first block that reaches past the text area
    std::vector<double> widths;   // of the current block's words
    SourceError* error = nullptr;
};
