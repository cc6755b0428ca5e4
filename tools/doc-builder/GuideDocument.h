#pragma once
// The user guide as read from its plain-text source: pages of blocks, each block with the
// source line it came from so that layout problems can be reported where they were written.

#include <string>
#include <vector>

// A piece of a word in one font: "*Z*," is the bold span "Z" followed by the plain span ",".
struct TextSpan {
    std::string text; // UTF-8, never empty
    bool bold = false;
};

// Words are separated by spaces when set; a word is never broken across lines.
using Word = std::vector<TextSpan>;

enum class BlockKind {
    Title,     // the large heading that opens a page
    Heading,   // a section heading
    Paragraph, // running text
    Bullet,    // one item of a bullet list
    Note,      // a tip set in a shaded box
    Picture,   // an SVG illustration
    Field,     // a label with a line after it to write on, on a printed form
};

// Where an illustration stands: on its own line, or beside the text that follows it.
enum class PictureSide { Centre, Left, Right };

struct Block {
    BlockKind kind = BlockKind::Paragraph;
    int line = 0;            // source line of the block's first line
    std::vector<Word> words; // text blocks and a field's label

    std::string pictureFile;    // Picture only: a file name beside the source
    double pictureHeightMm = 0; // Picture only: printed height in millimetres
    PictureSide side = PictureSide::Centre;
};

struct GuidePage {
    int line = 0; // source line where the page starts
    std::vector<Block> blocks;
};

struct GuideDocument {
    std::vector<GuidePage> pages;
};

// What a block is called in messages: "heading", "bullet", ...
const char* blockKindName(BlockKind kind);
// The document's name, printed at the foot of every page and stored as its title: the text of
// its first title, or "Quillory" when it has none.
std::string documentName(const GuideDocument& document);
