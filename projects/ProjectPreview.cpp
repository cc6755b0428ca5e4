/*
 * Gives the home-screen pages one set of calls for previews and flights, and passes each on to the
 * camera of a race track or a vehicle according to the project's kind. For a flight the order is
 * startViewTransition, advanceViewTransition every frame until it returns true, then
 * finishViewTransition. The state of the flight lives in the project's own camera, so nothing is
 * kept here between calls.
 */
#include "projects/ProjectPreview.h"

#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

namespace {

// A race track's preview camera, under the mouse and at rest: the turntable's step per frame
// (radians) and distance over a single landscape, the drift's speed over a repeating one.
constexpr float kHoveredTrackStep = 0.004f;
constexpr float kHoveredTrackDistance = 2.49f;
constexpr float kHoveredDriftSpeed = 0.5f;
constexpr float kRestingTrackStep = 0.002f;
constexpr float kRestingTrackDistance = 2.5f;
constexpr float kRestingDriftSpeed = 0.2f;
// A vehicle's turntable: speed (radians per second) and distance, under the mouse or not.
constexpr float kHoveredTurnSpeed = 1.8f;
constexpr float kHoveredDistance = 2.6f;
constexpr float kRestingTurnSpeed = 1.0f;
constexpr float kRestingDistance = 2.65f;

// The cast is unchecked and rests on kind alone: a project marked RaceTrack must really be a
// GMapProject. The same holds for asVehicle and G3DModelProject.
GMapProject* asTrack(GProject& project) {
    return project.kind == ProjectKind::RaceTrack ? static_cast<GMapProject*>(&project) : nullptr;
}

G3DModelProject* asVehicle(GProject& project) {
    return project.kind == ProjectKind::Vehicle ? static_cast<G3DModelProject*>(&project) : nullptr;
}

} // namespace

// Must name the same kinds that drawProjectPreview handles; a page would otherwise count on a
// drawing that never comes.
bool hasLivePreview(const GProject& project) {
    return project.kind == ProjectKind::RaceTrack || project.kind == ProjectKind::Vehicle;
}

void drawProjectPreview(GProject& project, float elapsed, const ViewportRect& rect) {
    if (GMapProject* track = asTrack(project)) {
        // Set on every frame, because finishViewTransition may have left the project in another
        // mode.
        track->viewMode = kPreviewCameraMode;
        track->camera.updateCamera(elapsed, false, false, false, false, false, false, false, false,
                                   false);
    } else if (G3DModelProject* vehicle = asVehicle(project)) {
        vehicle->cameraMode = kPreviewCameraMode;
        // The turntable circles the middle of the model as it is now.
        vehicle->turntableCentre = vehicle->computeCentre(false, {});
        vehicle->view.updateOrbit(elapsed, false, false, false, false, false);
    } else {
        // Other kinds leave before drawPreview is called, so their rectangle stays as it was.
        return;
    }
    project.drawPreview(elapsed, rect.left, rect.top, rect.right, rect.bottom);
}

// Sets fixed values instead of scaling the current ones, so calling it repeatedly with the same
// state changes nothing further.
void setPreviewHovered(GProject& project, bool hovered) {
    if (GMapProject* track = asTrack(project)) {
        TrackCamera& camera = track->camera;
        // This is a step per frame, so the speed follows the frame rate: at 0.004 radians a full
        // turn takes about 1571 frames, at 0.002 twice as many.
        camera.turntableStep = hovered ? kHoveredTrackStep : kRestingTrackStep;
        camera.turntableDistance = hovered ? kHoveredTrackDistance : kRestingTrackDistance;
        camera.driftSpeed = hovered ? kHoveredDriftSpeed : kRestingDriftSpeed;
    } else if (G3DModelProject* vehicle = asVehicle(project)) {
        // This speed is per second: a full turn takes about 3.5 seconds at 1.8 radians per second
        // and about 6.3 at 1.0.
        vehicle->turntableSpeed = hovered ? kHoveredTurnSpeed : kRestingTurnSpeed;
        vehicle->turntableRadius = hovered ? kHoveredDistance : kRestingDistance;
    }
}

void startViewTransition(GProject& project, const ViewportRect& from, int fromMode,
                         const ViewportRect& to, int toMode) {
    // The mode numbers are handed on unchanged, so the caller must pass modes of this project's
    // own kind. For other kinds nothing is started.
    if (GMapProject* track = asTrack(project)) {
        track->camera.startTransition(from, to, kViewTransitionSeconds, fromMode, toMode);
    } else if (G3DModelProject* vehicle = asVehicle(project)) {
        vehicle->view.startTransition(from, to, kViewTransitionSeconds, fromMode, toMode);
    }
}

float viewTransitionProgress(const GProject& project) {
    // Casts by kind directly, since asTrack and asVehicle take a project that is not const.
    switch (project.kind) {
    case ProjectKind::RaceTrack:
        return static_cast<const GMapProject&>(project).camera.progress;
    case ProjectKind::Vehicle:
        return static_cast<const G3DModelProject&>(project).view.transition.progress;
    default:
        return 0.0f;
    }
}

bool advanceViewTransition(GProject& project, float elapsed) {
    if (GMapProject* track = asTrack(project)) {
        track->camera.advanceTransition(elapsed);
        return track->camera.transitionDone;
    }
    if (G3DModelProject* vehicle = asVehicle(project)) {
        vehicle->view.stepTransition(elapsed);
        return vehicle->view.transition.finished;
    }
    // A kind without a flight reports its end at once, so a page waiting for true does not wait
    // forever.
    return true;
}

void finishViewTransition(GProject& project, int mode) {
    if (GMapProject* track = asTrack(project)) {
        // Both flags are cleared, so the finished flight is no longer reported as running or done.
        // The mode is set in the same call, and the next frame already uses the camera the project
        // is to keep.
        track->camera.transitionRunning = false;
        track->camera.transitionDone = false;
        track->viewMode = mode;
    } else if (G3DModelProject* vehicle = asVehicle(project)) {
        vehicle->view.transition.running = false;
        vehicle->view.transition.finished = false;
        vehicle->cameraMode = mode;
    }
}
