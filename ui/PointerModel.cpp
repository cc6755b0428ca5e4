/*
 * Turns presses, releases and mouse moves into updates of one shared model and calls on the
 * router's current screen. A press fills a slot and leaves its index in the router's
 * currentPointer, which the release later passes to the screen. Moves only rewrite stored
 * positions, so a drag becomes visible when screens read the arrays.
 */
#include "ui/PointerModel.h"

#include "ui/GWidget.h"

PointerModel& pointers() {
    static PointerModel model;
    return model;
}

void routePointerDown(PointerRouter& router, float x, float y) {
    PointerModel& model = pointers();
    model.mouseX = x;
    model.mouseY = y;
    int slot = 0;
    // With slots 0 and 1 held, the new press gets slot 2. A full array leaves slot at 10, one past
    // the last valid index.
    while (slot < PointerModel::kPointerCount && model.pointerState[slot] != 0) {
        ++slot;
    }
    if (slot == PointerModel::kPointerCount) {
        return;
    }
    ++model.pressesRouted;
    model.pointerState[slot] = 1;
    model.pointerX[slot] = x;
    model.pointerY[slot] = y;
    model.pointerHandled.reset(slot);
    ++model.pointersDown;
    router.currentPointer = slot;

    const int px = static_cast<int>(model.pointerX[slot]);
    const int py = static_cast<int>(model.pointerY[slot]);
    // The home button is asked first, so a press on it never reaches the screen beneath.
    if (router.homeButtonContains(px, py)) {
        router.homeButtonAction();
    } else if (GWidget* screen = router.screen()) {
        screen->pointerDown(slot, px, py);
    }
    model.pointerHandled.set(slot);
}

void routePointerUp(PointerRouter& router, float x, float y) {
    PointerModel& model = pointers();
    model.mouseX = x;
    model.mouseY = y;
    const int slot = router.currentPointer;
    // During this call the slots still read as down; the second call finds them freed.
    if (GWidget* screen = router.screen()) {
        screen->pointerUp(slot, static_cast<int>(model.pointerX[slot]),
                          static_cast<int>(model.pointerY[slot]));
    }
    for (int i = 0; i < PointerModel::kPointerCount; ++i) {
        if (model.pointerState[i] == 1) {
            model.pointerState[i] = 0;
            --model.pointersDown;
        }
    }
    // Read again: the first call may have switched screens.
    if (GWidget* screen = router.screen()) {
        screen->pointerUp(slot, static_cast<int>(x), static_cast<int>(y));
    }
}

void routeMouseMove(float x, float y) {
    PointerModel& model = pointers();
    model.mouseX = x;
    model.mouseY = y;
    for (int i = 0; i < PointerModel::kPointerCount; ++i) {
        if (model.pointerState[i] == 1) {
            model.pointerX[i] = x;
            model.pointerY[i] = y;
        }
    }
}
