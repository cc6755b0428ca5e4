#pragma once
// A page of the track editor that shows the track in a view of its own: the picture, heights,
// road and route pages. The editor hands each page the track and asks where the page shows it,
// so that the camera flights into and out of the page land on its view.
//
// Lifecycle: built once with the editor; the page keeps its own state (tools, brush sizes) for
// the whole run and only the track changes.

#include "ui/GWidget.h"
#include "ui/QuadBatch.h"

class GMapProject;

class GTrackPageWidget : public GWidget {
public:
    // Hands the page the track to show and edit.
    virtual void setProject(GMapProject* track) { project = track; }
    // Where the page draws the track once laid out.
    virtual ViewportRect trackViewRect() const = 0;

    GMapProject* project = nullptr; // the track being edited
};
