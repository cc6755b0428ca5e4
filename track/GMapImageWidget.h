#pragma once
// The track editor's picture page: a live 3D view of the track, and on the right a narrow
// panel with the zoom slider, the tile-mode toggle and the button that loads a new track
// picture. Loading a picture only replaces the landscape's texture (heights and road mask stay);
// a packed track picture brings back a whole track with its vehicles instead.
//
// Panel, top to bottom: the zoom slider, then near the bottom the tile-mode toggle just above
// the load button, both where a child looks for "what is my track made of".
//
// A photographed drawing is followed by the few seconds of paperConfirm over the 3D view.
//
// Built once with the editor; its own state is the slider drag and paperConfirm, which a change
// of project ends; everything else is read from the project every frame.

#include "projects/PaperConfirmWidget.h"
#include "track/GTrackPageWidget.h"
#include "track/TrackZoomSlider.h"
#include "ui/GIconButtonWidget.h"

#include <optional>
#include <string>

class ScreenHost;

class GMapImageWidget : public GTrackPageWidget {
public:
    static constexpr int kPanelWidth = 250;
    static constexpr int kMargin = 6;
    static constexpr int kBottomMargin = 4;
    static constexpr int kLoadButtonInset = 30; // from the panel's left and bottom
    static constexpr int kToggleGap = 12;       // between the toggle and the load button

    explicit GMapImageWidget(ScreenHost& host);

    void setProject(GMapProject* track) override;
    void layout(int l, int t, int r, int b) override;
    void draw(float elapsed) override;
    bool pointerDown(int pointer, int x, int y) override;
    bool pointerUp(int pointer, int x, int y) override;

    // The view less the panel.
    ViewportRect trackViewRect() const override;
    // The landscape repeats, or stops repeating; the track is saved.
    void switchTileMode();
    // Asks for a picture with the open dialog and imports it.
    void loadPicture();
    // Imports the chosen picture (none when the dialog was cancelled), then rewrites the
    // picture, thumbnail and track files from what the track now holds. A file that cannot be
    // read changes nothing and the child is told why in one sentence. False when nothing was
    // loaded: the landscape is then as it was.
    // A photographed drawing is used as the child last chose, and the confirm step follows.
    bool importPicture(const std::optional<std::string>& path);
    // The same for a picture loaded again, with its paper treated as `paper` asks.
    bool importPicture(const std::optional<std::string>& path, const PaperRequest& paper);

    ScreenHost* host;
    GIconButtonWidget loadButton;    // "LoadTrackGraphic"
    GIconButtonWidget tileToggle;    // "SingleTile", or "RepeatingTile" while the landscape repeats
    TrackZoomSlider zoom;            // the camera's distance
    ViewportRect viewRect;           // the 3D view, the panel included
    ViewportRect panelRect;          // the side panel, 250 wide
    PaperConfirmWidget paperConfirm; // over the 3D view for a while after a photo was loaded

private:
    PaperCaptureResult* reloadPhoto(const std::string& path, const PaperRequest& paper);
};
