/*
 * Names things for people: the word for each kind of block, used in messages, and the title text
 * that stands for the whole guide.
 */
#include "GuideDocument.h"

const char* blockKindName(BlockKind kind) {
    switch (kind) {
    case BlockKind::Title:
        return "title";
    case BlockKind::Heading:
        return "heading";
    case BlockKind::Paragraph:
        return "paragraph";
    case BlockKind::Bullet:
        return "bullet";
    case BlockKind::Note:
        return "note";
    case BlockKind::Picture:
        return "picture";
    case BlockKind::Field:
        return "field";
    }
    return "block";
}

// The first title in page order counts, even when it is not on the first page.
std::string documentName(const GuideDocument& document) {
    for (const GuidePage& page : document.pages) {
        for (const Block& block : page.blocks) {
            if (block.kind != BlockKind::Title) {
                continue;
            }
            std::string name;
            for (const Word& word : block.words) {
                // Words are joined by one space and the spans inside a word by nothing, so bold
                // "Z" and plain "," read "Z,".
                name += name.empty() ? "" : " ";
                for (const TextSpan& span : word) {
                    name += span.text;
                }
            }
            return name;
        }
    }
    return "Quillory";
}
