#pragma once
// One entry of a track's route: entry 0 is the start, the last entry the finish, the ones in
// between numbered checkpoints. The race visits the active entries in index order.

struct RoutePoint {
    float x = 0.0f; // position on the landscape, in [0, 1)
    float z = 0.0f;
    float radius = 0.1f;   // a vehicle this close has reached the point
    bool active = false;   // placed and part of the route; inactive entries are skipped
    bool selected = false; // the entry being edited
    bool hovered = false;  // the pointer is over its ring (drawing only)
};
