#pragma once
// The sculpt editor's picture page, where the child loads the scan of the coloured-in bug: the
// vehicle's picture page with an ant beside the drawing for scale in place of the person, and,
// while the sculpture is not from a template, the three steps of making a drawing at the top of
// the column. Everything else (loading, the toggles, the templates, saving) is that page's.

#include "vehicle/G3DModelImageWidget.h"

class GSculptImageWidget : public G3DModelImageWidget {
public:
    static const PicturePageLook kLook;

    explicit GSculptImageWidget(ScreenHost& host) : G3DModelImageWidget(host, kLook) {}
};
