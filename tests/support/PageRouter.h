#pragma once
// Routes every press, move and release to one page, as its editor would, with no home button:
// for driving a page on its own in tests and benchmarks.

#include "ui/GWidget.h"
#include "ui/PointerModel.h"

class PageRouter : public PointerRouter {
public:
    explicit PageRouter(GWidget& page_) : page(&page_) {}
    bool homeButtonContains(int, int) const override { return false; }
    void homeButtonAction() override {}
    GWidget* screen() override { return page; }

private:
    GWidget* page;
};
