/*
 * Passes the arrow flags to the model's orbit on each call, even with none pressed, so that
 * inertia can run on, and reports the change from held to released.
 */
#include "vehicle/OrbitKeys.h"

#include "ui/KeyFlags.h"
#include "vehicle/G3DModelProject.h"

bool OrbitKeys::steer(G3DModelProject& model, const KeyFlags& keys, float elapsed) {
    const bool left = keys.keyLeft != 0;
    const bool right = keys.keyRight != 0;
    const bool up = keys.keyUp != 0;
    const bool down = keys.keyDown != 0;
    model.view.updateOrbit(elapsed, true, left, right, up, down);
    const bool any = left || right || up || down;
    const bool letGo = held && !any;
    held = any;
    return letGo;
}
