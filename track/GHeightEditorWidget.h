#pragma once
// The track editor's height page: the child raises hills, digs valleys and smooths them with a
// round brush dragged over the 3D view, and paints textures (grass, sand, water ...) onto the
// track picture with the same brush. A panel on the right holds the tools, the brush-size
// slider and the palette of textures; the zoom slider stands at the view's top left.
//
// Panel, top to bottom: the tools "up", "flatten", "down"; the size slider; the palette, one
// cell per texture project. Choosing a cell makes the brush paint with that texture.
//
// Rules:
//   - "up" raises the centre 0.15 a second of holding and "down" lowers it as fast, within
//     the landscape's bounds (-0.25 ... 0.3); "flatten" pulls the ground under the brush
//     towards its mean, a tenth of the way each frame.
//   - Paint goes straight onto the picture on the graphics card; the picture and thumbnail
//     files are written once, when the stroke ends. Height strokes save the track on release.
//   - Without framebuffer objects the palette is faded and painting is refused, with one
//     message a run; the height tools work as ever.
//   - A failed save keeps the stroke on screen and is told once (saveAfterGesture).
//
// Built once with the editor; the tool, the brush size and the chosen texture stay for the
// whole run, whatever track is open.

#include "track/GTrackPageWidget.h"
#include "track/PicturePainter.h"
#include "track/TexturePalette.h"
#include "track/TrackBrush.h"
#include "ui/GThumbnailBarWidget.h"

class ScreenHost;

class GHeightEditorWidget : public GTrackPageWidget {
public:
    enum class Tool { up, flatten, down, paint };

    static constexpr float kSmallestBrush = 0.1f;
    static constexpr float kLargestBrush = 0.5f;
    static constexpr float kStartBrush = 0.3f;
    static constexpr float kPaintScale = 0.3f;      // the paint brush is this much of the brush
    static constexpr float kRaisePerSecond = 0.15f; // at the brush's centre
    static constexpr float kFlattenPerFrame = 0.1f;
    static constexpr int kPanelWidth = 250;

    explicit GHeightEditorWidget(ScreenHost& host);

    // The track, and the palette of the texture projects listed now.
    void setProject(GMapProject* track) override;
    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;
    bool pointerUp(int pointer, int x, int y) override;
    // The view less the panel.
    ViewportRect trackViewRect() const override;

    // Makes the texture of palette cell `cell` the paint; refused (told once a run) when the
    // driver cannot paint.
    void choosePaint(int cell);
    bool canPaint() const { return painter.available(); }

    ScreenHost* host;
    GThumbnailBarWidget toolBar; // "up", "flatten", "down"
    Tool tool = Tool::up;
    TrackBrush brush;
    TexturePalette palette;
    PicturePainter painter;        // the framebuffer painting draws through
    int paintTexture = -1;         // index in the project list of the texture painted with
    bool paintRefusalTold = false; // the child has been told that painting cannot work here
    Tool strokeTool = Tool::up;    // the tool of the stroke in progress
    bool strokePainted = false;    // the stroke has changed the picture
    ViewportRect viewRect;         // the 3D view, the panel included
    ViewportRect panelRect;        // the side panel
    ViewportRect paletteRect;      // the textures

private:
    // One frame of the stroke under the stroke's pointer.
    void applyBrush(float elapsed);
    void paintAt(float x, float z);
    void endStroke();
    void refusePainting();
    // The mouse cursor of the tool in use.
    void showToolCursor() const;
};
