/*
 * Maps between a slider's value and a knob position on a fixed-length track, and draws track and
 * knob. The base class does the mapping along one axis; the two subclasses choose that axis in
 * layout, which sets trackStart and trackEnd and must run before positions mean anything. Owners
 * turn a pointer position into a value with valueAt and store it, and the next draw places the
 * knob through knobPosition.
 */
#include "ui/GSliderBarWidget.h"

#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"

#include <algorithm>

namespace {
constexpr const char* kAtlas = "Marrowby_RGBA";
} // namespace

bool GSliderBarBase::pointerDown(int, int, int) {
    return true;
}

void GSliderBarBase::loadIcons(const char* backgroundAName, const char* backgroundBName) {
    knobIcon = findIcon(kAtlas, "magnify");
    backgroundA = findIcon(kAtlas, backgroundAName);
    backgroundB = findIcon(kAtlas, backgroundBName);
}

int GSliderBarBase::knobPosition() const {
    if (valueAtEnd == valueAtStart) {
        return trackStart;
    }
    // Works for ranges that fall as well as rise. From 1.0 to 0.5 on a track from 22 to 162, value
    // 0.75 gives 140 * -0.25 / -0.5 = 70, so position 92.
    const float along = static_cast<float>(trackEnd - trackStart) * (value - valueAtStart) /
                        (valueAtEnd - valueAtStart);
    const int position = trackStart + static_cast<int>(along);
    return std::clamp(position, std::min(trackStart, trackEnd), std::max(trackStart, trackEnd));
}

float GSliderBarBase::valueAt(int position) const {
    // Before the first layout both ends are 0, and the division below would fail.
    if (trackEnd == trackStart) {
        return valueAtStart;
    }
    // A pointer dragged past either end gives that end's value.
    const float fraction = std::clamp(static_cast<float>(position - trackStart) /
                                          static_cast<float>(trackEnd - trackStart),
                                      0.0f, 1.0f);
    return valueAtStart + (valueAtEnd - valueAtStart) * fraction;
}

GSliderBarWidget::GSliderBarWidget() {
    loadIcons("magnifySliderTopBackground", "magnifySliderBottomBackground");
    marginX = 22;
    marginY = 18;
    value = 0.75f;
    valueAtStart = 1.0f;
    valueAtEnd = 0.5f;
}

void GSliderBarWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    trackStart = left + marginX;
    // The track keeps its length whatever the widget's width, so the widget must be wide enough to
    // hold it.
    trackEnd = trackStart + kTrackLength;
}

void GSliderBarWidget::draw(float) {
    const int c = (top + bottom) / 2;
    if (backgroundA != nullptr) {
        // The two backgrounds meet at c + 1, one ending there and the other starting. Only
        // pictures whose size is read here need a null test, as drawIcon accepts null.
        drawIcon(backgroundA, trackStart, c + 1 - backgroundA->height(), trackColour);
    }
    drawIcon(backgroundB, trackStart, c + 1, trackColour);
    if (knobIcon != nullptr) {
        // The knob offsets shift the picture alone; the mapping in knobPosition and valueAt
        // ignores them.
        drawIcon(knobIcon, knobOffsetX + knobPosition() - knobIcon->width() / 2,
                 knobOffsetY + c - knobIcon->height() / 2, knobColour);
    }
}

GSliderBarWidgetVertical::GSliderBarWidgetVertical() {
    loadIcons("magnifyVerticalSliderLeftBackground", "magnifyVerticalSliderRightBackground");
    marginX = 18;
    marginY = 22;
    value = 0.5f;
    // Value 1 is at the top of the track and 0 at the bottom.
    valueAtStart = 1.0f;
    valueAtEnd = 0.0f;
}

void GSliderBarWidgetVertical::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    trackStart = top + marginY;
    trackEnd = trackStart + kTrackLength;
}

void GSliderBarWidgetVertical::draw(float) {
    const int c = (left + right) / 2;
    if (backgroundA != nullptr) {
        drawIcon(backgroundA, c + 1 - backgroundA->width(), trackStart, kTrackShadow);
    }
    drawIcon(backgroundB, c + 1, trackStart, kTrackShadow);
    if (knobIcon != nullptr) {
        drawIcon(knobIcon, knobOffsetX + c - knobIcon->width() / 2,
                 knobOffsetY + knobPosition() - knobIcon->height() / 2, kOpaqueWhite);
    }
}
