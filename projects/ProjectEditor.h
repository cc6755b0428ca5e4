#pragma once
// An editor: the screen that one or more kinds of project open in. The application keeps one
// editor per kind that has one; the home screen asks it how a project flies between its tile and
// the editor, and the application asks it to open a project and to let it go.
//
// Lifecycle of an opening: prepareFlight, startFlight; the home screen advances the project's
// flight (GProject::advanceFlight) until it ends; endFlight; open. Closing: leave, startFlight,
// the flight, endFlight. Every step runs on the project that is flying.

#include "projects/GProject.h"
#include "ui/QuadBatch.h"

class GWidget;

// The three ways a project moves between a tile and its editor.
enum class TransitionKind {
    open,   // a pressed tile grows into its editor
    close,  // the editor shrinks back into the tile (the home button was pressed)
    create, // a new project's editor grows out of the button that asked for it
};

class ProjectEditor {
public:
    virtual ~ProjectEditor() = default;

    // Whether projects of this kind open here.
    virtual bool edits(ProjectKind kind) const = 0;
    // The screen the application makes current.
    virtual GWidget& screen() = 0;
    // Before a project flies in: the editor takes it and lays itself out, so that the flight
    // lands where the project will be shown.
    virtual void prepareFlight(GProject& project, TransitionKind kind) = 0;
    // The project's camera flies between `tile` and where the editor shows it (into the editor
    // for open and create, out of it for close), with the cameras of both ends.
    virtual void startFlight(GProject& project, const ViewportRect& tile, TransitionKind kind) = 0;
    // The flight has ended: the project keeps the camera of the end it reached.
    virtual void endFlight(GProject& project, TransitionKind kind) = 0;
    // The project becomes the one edited, with what it needs loaded.
    virtual void open(GProject& project) = 0;
    // The child goes home: the editor lets go of what is running.
    virtual void leave() = 0;
};
