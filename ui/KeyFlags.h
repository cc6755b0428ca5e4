#pragma once
// The eight held-key flags: 1 while the key is held, 0 otherwise. Written only by the window's
// input handling; read every frame by the cameras, the race and the outline editor.

#include "platform/PlatformWindow.h"

#include <cstdint>

// One driver's keys: steer left, steer right, accelerate (or fly on), and hold the speed.
struct DriveKeys {
    bool left = false;
    bool right = false;
    bool accelerate = false;
    bool hold = false;
};

struct KeyFlags {
    std::uint8_t keyLeft = 0;
    std::uint8_t keyRight = 0;
    std::uint8_t keyUp = 0;
    std::uint8_t keyDown = 0;
    std::uint8_t keyZ = 0;
    std::uint8_t keyX = 0;
    std::uint8_t keyF = 0;
    std::uint8_t keyC = 0;

    // Sets (down) or clears (up) the flag of one key; auto-repeat just sets it again.
    void setKey(Key key, bool down) {
        const std::uint8_t value = down ? 1 : 0;
        switch (key) {
        case Key::Left:
            keyLeft = value;
            break;
        case Key::Right:
            keyRight = value;
            break;
        case Key::Up:
            keyUp = value;
            break;
        case Key::Down:
            keyDown = value;
            break;
        case Key::Z:
            keyZ = value;
            break;
        case Key::X:
            keyX = value;
            break;
        case Key::F:
            keyF = value;
            break;
        case Key::C:
            keyC = value;
            break;
        case Key::F11: // the window's, not a held key
            break;
        }
    }
};

// The arrow keys as a driver's keys: left, right, up accelerates, down holds.
inline DriveKeys arrowKeys(const KeyFlags& keys) {
    return {keys.keyLeft != 0, keys.keyRight != 0, keys.keyUp != 0, keys.keyDown != 0};
}

// Z and X steer, F accelerates, C holds: the left-hand player's keys.
inline DriveKeys letterKeys(const KeyFlags& keys) {
    return {keys.keyZ != 0, keys.keyX != 0, keys.keyF != 0, keys.keyC != 0};
}
