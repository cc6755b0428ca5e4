/*
 * Draws a red square and then the info widget in one batch, and reads a pixel back to check that
 * the widget does not change the viewport the square was drawn with.
 */
#include "platform/BaseFolder.h"
#include "support/GLTestContext.h"
#include "support/ProjectFixtures.h"
#include "support/TempFolder.h"
#include "ui/Drawing.h"
#include "ui/GInfoWidget.h"
#include "ui/QuadBatch.h"

#include <gtest/gtest.h>

TEST(InfoWidget, WhatWasDrawnBeforeItKeepsTheFullViewport) {
    ensureGLContext();
    TempFolder base;
    setBaseFolder(base.path());
    linkRuntimeIcons(base.path());
    GInfoWidget credits;
    credits.layout(300, 200, 600, 450);

    clearWindow(0, 0, 0);
    quadBatch().empty();
    setFullViewport();
    drawRectangle(10, 10, 30, 30, {255, 0, 0, 0});
    credits.draw(0.0f);
    flushBatch();

    // Point (20, 20) is the centre of the square, well away from its edges.
    const Rgba before = readLogicalPixel(20, 20);
    EXPECT_EQ(before.r, 255);
    EXPECT_EQ(before.g, 0);
    // The viewport is the full window again afterwards.
    EXPECT_EQ(quadBatch().viewport.right, 960);
    EXPECT_EQ(quadBatch().viewport.bottom, 540);
}
