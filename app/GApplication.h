#pragma once
// The root widget and the only object the window talks to. It owns the screens, decides which
// one is current, lays it out below the 54-unit top bar, and runs each frame's update and draw.

#include "app/GTestPatternWidget.h"
#include "app/KeyFlags.h"
#include "app/PointerModel.h"
#include "ui/GWidget.h"
#include "ui/QuadBatch.h"

class GApplication : public GWidget, public PointerRouter, public KeyFlags {
public:
    static constexpr int kTopBarHeight = 54;
    static constexpr int kMinimumWindowSize = 520; // window pixels

    GApplication();

    // The client size in window pixels; the window is never laid out below 520 x 520.
    void layout(int l, int t, int width, int height) override;
    void update(float elapsed) override;
    void draw(float elapsed) override;

    bool homeButtonContains(int x, int y) const override;
    void homeButtonAction() override;
    GWidget* screen() override { return currentScreen; }

    ViewportRect screenRect; // the current screen's area, logical units
    int minimumWidth = kMinimumWindowSize;
    int minimumHeight = kMinimumWindowSize;
    GWidget* currentScreen = nullptr; // the screen that is shown and receives presses
    GTestPatternWidget testPattern;   // shown until the home screen exists
};

// The one application, created at start-up.
extern GApplication* theApplication;
