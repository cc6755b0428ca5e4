#pragma once
// A press that a widget holds on to until its pointer is released: the tab bars, sliders and
// drags. Every routed release calls pointerUp twice (ui/PointerModel.h); only the pointer that
// pressed releases the capture, and only once.

struct PointerCapture {
    // The press of `pointer` is now held.
    void capture(int pointer) {
        held = true;
        heldPointer = pointer;
    }
    // Whether `pointer` is the one held.
    bool holds(int pointer) const { return held && heldPointer == pointer; }
    // Ends the capture when `pointer` holds it; true when it did.
    bool release(int pointer) {
        if (!holds(pointer)) {
            return false;
        }
        held = false;
        return true;
    }

    bool held = false;   // a pointer is held ...
    int heldPointer = 0; // ... and this is the one
};
