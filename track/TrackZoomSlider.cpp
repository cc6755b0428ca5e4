#include "track/TrackZoomSlider.h"

#include "app/PointerModel.h"
#include "track/GMapProject.h"
#include "ui/GIcon.h"

void TrackZoomSlider::layout(int left, int top, int bottom) {
    const int track = zoomSlider.backgroundA != nullptr ? zoomSlider.backgroundA->width()
                                                        : GSliderBarBase::kTrackLength;
    zoomSlider.layout(left, top, left + track + 2 * zoomSlider.marginX, bottom);
}

void TrackZoomSlider::useRange(const GMapProject& track) {
    const float k = track.repeatingTile ? 1.0f : kSingleTileScale;
    zoomMin = kNearFactor * k;
    zoomMax = kFarFactor * k;
    zoomSlider.valueAtStart = zoomMax;
    zoomSlider.valueAtEnd = zoomMin;
}

float& TrackZoomSlider::distance(GMapProject& track) {
    return track.repeatingTile ? track.camera.flyDistance : track.camera.orbitDistance;
}

bool TrackZoomSlider::pointerDown(GMapProject& track, int pointer, int x, int y) {
    if (!zoomSlider.containsPoint(x, y)) {
        return false;
    }
    zoomDragging = true;
    zoomPointer = pointer;
    follow(track);
    return true;
}

void TrackZoomSlider::pointerUp(int pointer) {
    if (zoomDragging && pointer == zoomPointer) {
        zoomDragging = false;
    }
}

void TrackZoomSlider::follow(GMapProject& track) {
    useRange(track);
    if (zoomDragging) {
        const int x = static_cast<int>(pointers().pointerX[zoomPointer]);
        distance(track) = zoomSlider.valueAt(x);
    }
}

void TrackZoomSlider::show(const GMapProject& track) {
    zoomSlider.value = track.repeatingTile ? track.camera.flyDistance : track.camera.orbitDistance;
}
