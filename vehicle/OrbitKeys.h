#pragma once
// The arrow keys turning a vehicle's orbit camera, with its inertia: the 3D page and the outline
// editor's perspective view. The new angles are saved once the child lets go of the keys.

struct KeyFlags;
class G3DModelProject;

class OrbitKeys {
public:
    // Advances the model's orbit by `elapsed` seconds under the four arrow keys; true in the
    // frame in which the last held arrow key is let go, when the caller saves.
    bool steer(G3DModelProject& model, const KeyFlags& keys, float elapsed);

    bool held = false; // an arrow key was held in the previous frame
};
