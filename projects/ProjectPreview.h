#pragma once
// How the home-screen pages show a project: live in its tile with its own 3D view, turning
// faster under the mouse, and flying between its tile and its editor. The pages call only
// these, so that each kind's cameras plug in here.
//
// Rules:
//   - A race track previews with its preview camera (view mode 0), a vehicle on its turntable
//     (camera mode 0); each advances its camera by the frame's time before it draws. Other
//     kinds show nothing.
//   - A view transition runs from one screen rectangle and camera mode to another over 0.6
//     seconds; the page that started it advances it every frame until it reports its end, then
//     finishes it with the camera mode the project is to keep. A kind without a transition
//     ends in the first frame with a progress of 0.

#include "projects/GProject.h"
#include "ui/QuadBatch.h"

// The camera mode in which every kind previews in a tile.
inline constexpr int kPreviewCameraMode = 0;
// How long a project takes to fly between its tile and its editor, seconds.
inline constexpr float kViewTransitionSeconds = 0.6f;

// Whether drawProjectPreview draws the project live; such a preview clears its whole rectangle
// to white first.
bool hasLivePreview(const GProject& project);
// Advances the project's preview camera by `elapsed` seconds and draws it into the rectangle.
void drawProjectPreview(GProject& project, float elapsed, const ViewportRect& rect);
// Speeds a previewed project up while the mouse is over its tile, and back down.
void setPreviewHovered(GProject& project, bool hovered);
// Starts the project's view transition from the camera of `fromMode` in `from` to that of
// `toMode` in `to` (the kind's own camera modes).
void startViewTransition(GProject& project, const ViewportRect& from, int fromMode,
                         const ViewportRect& to, int toMode);
// How far the running transition has come, 0..1.
float viewTransitionProgress(const GProject& project);
// Advances and draws the running transition by `elapsed` seconds; true once it has ended.
bool advanceViewTransition(GProject& project, float elapsed);
// Clears the ended transition and leaves the project's camera in `mode`.
void finishViewTransition(GProject& project, int mode);
