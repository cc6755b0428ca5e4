/*
 * Lets a slider set the editor camera's distance, writing straight into the fly or orbit field
 * that the tile mode selects.
 */
#include "track/TrackZoomSlider.h"

#include "track/GMapProject.h"

void TrackZoomSlider::useRange(RangeSlider& slider, const GMapProject& track) {
    const float k = track.repeatingTile ? 1.0f : kSingleTileScale;
    slider.setRange(kFarFactor * k, kNearFactor * k);
}

float& TrackZoomSlider::distance(GMapProject& track) {
    return track.repeatingTile ? track.camera.flyDistance : track.camera.orbitDistance;
}

bool TrackZoomSlider::pointerDown(GMapProject& track, int pointer, int x, int y) {
    useRange(slider, track);
    return slider.pointerDown(pointer, x, y, distance(track));
}

void TrackZoomSlider::flyCamera(GMapProject& track, const KeyFlags& keys, float elapsed) {
    // Set first, because updateCamera picks the camera to move by this mode.
    track.viewMode = TrackViewMode::fly;
    useRange(slider, track);
    // The drag is applied before the camera update, so the new distance already places this
    // frame's eye.
    slider.follow(distance(track));
    track.camera.updateCamera(elapsed, arrowKeys(keys));
    slider.show(distance(track));
}
