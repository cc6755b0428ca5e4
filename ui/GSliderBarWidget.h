#pragma once
// The "magnify" sliders: a knob on a 140-unit track, horizontal or vertical. They are passive:
// owners hit-test them, follow the dragging pointer through the shared pointer arrays and write
// `value` back; `valueAt` maps a pointer position onto the slider's range for them.

#include "ui/Colour.h"
#include "ui/GWidget.h"

class GIcon;

// What the horizontal and vertical sliders share: the track along one axis and the mapping
// between knob positions and values.
class GSliderBarBase : public GWidget {
public:
    static constexpr int kTrackLength = 140;
    static constexpr Colour kTrackShadow{0, 0, 0, 230}; // the track's pictures, faint and dark

    bool pointerDown(int pointer, int x, int y) override;

    // Where the knob sits on the track for the current value, clamped to the track.
    int knobPosition() const;
    // The value a knob at `position` along the track stands for, clamped to the range.
    float valueAt(int position) const;

    const GIcon* knobIcon = nullptr;
    const GIcon* backgroundA = nullptr; // above (horizontal) or left of (vertical) the track
    const GIcon* backgroundB = nullptr; // below or right of the track
    int marginX = 0;                    // from the widget's left to the track (horizontal)
    int marginY = 0;                    // from the widget's top to the track (vertical)
    int knobOffsetX = 2;
    int knobOffsetY = 4;
    int trackStart = 0; // first position of the track, logical units
    int trackEnd = 0;   // last position of the track
    float value = 0.0f;
    float valueAtStart = 1.0f;
    float valueAtEnd = 0.0f;

protected:
    // Loads the three pictures; the backgrounds differ between the two directions.
    void loadIcons(const char* backgroundAName, const char* backgroundBName);
};

class GSliderBarWidget : public GSliderBarBase {
public:
    GSliderBarWidget();
    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;

    Colour knobColour = kOpaqueWhite;
    // A faint shadow suits light panels; a dark panel needs a light track to show it.
    Colour trackColour = kTrackShadow;
};

class GSliderBarWidgetVertical : public GSliderBarBase {
public:
    GSliderBarWidgetVertical();
    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;
};
