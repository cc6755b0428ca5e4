#pragma once
// A model set down on a track as scenery. The model is found by its identity in the project
// list; position, turns and size are stored with the track, the rest is editing state.

#include "projects/ProjectIdentity.h"

class G3DModelProject;

struct Building {
    int modelIndex = 0;               // index of the model in the project list
    G3DModelProject* model = nullptr; // the model shown, or none; not owned
    ProjectIdentity modelId;          // stored: identity of the model project
    float x = 0.0f;                   // stored: position in landscape units
    float y = 0.0f;
    float z = 0.0f;
    float bearing = 0.0f; // stored: degrees about the vertical axis
    float pitch = 0.0f;   // stored: degrees about z
    float twist = 0.0f;   // stored: turn about x, 60 degrees per unit
    float scale = 1.0f;   // stored: size factor

    bool selected = false; // editing state, clear when read
    bool hovered = false;
    int tileX = 0; // copy of a repeating landscape being edited in
    int tileZ = 0;
    float startX = 0.0f; // the stored values when a drag began
    float startY = 0.0f;
    float startZ = 0.0f;
    float startBearing = 0.0f;
    float startPitch = 0.0f;
    float startTwist = 0.0f;
    float startScale = 0.0f;
    int startTileX = 0;
    int startTileZ = 0;
};
