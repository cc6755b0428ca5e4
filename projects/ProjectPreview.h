#pragma once
// How the home-screen pages show a project: its picture in a tile, its livelier turn under the
// mouse, and the view transition that grows out of a tile into an editor (or back). The pages
// call only these, so that the kinds' own 3D views plug in here.
//
// Rules:
//   - Race tracks and vehicles show their 512 x 512 thumbnail, as large as fits and centred;
//     other kinds show nothing.
//   - No kind has its own view transition yet: a transition ends in the frame after it starts
//     and reports a progress of 0 until then.

#include "projects/GProject.h"
#include "ui/QuadBatch.h"

// Draws the project into the rectangle.
void drawProjectPreview(GProject& project, float elapsed, const ViewportRect& rect);
// Speeds a previewed vehicle up while the mouse is over its tile, and back down.
void setPreviewHovered(GProject& project, bool hovered);
// Starts the project's view transition from one screen rectangle to another.
void startViewTransition(GProject& project, const ViewportRect& from, const ViewportRect& to);
// How far the running transition has come, 0..1.
float viewTransitionProgress(const GProject& project);
// Advances and draws the running transition by `elapsed` seconds; true once it has ended.
bool advanceViewTransition(GProject& project, float elapsed);
