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
    }
    return "block";
}
