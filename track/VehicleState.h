#pragma once
// One player's vehicle and camera on a track; a track holds two (A for player 1, B for player
// 2). Lengths are landscape units, angles radians, times seconds. The settings marked "stored"
// are saved with the track; the rest lives for the run.

#include "projects/ProjectIdentity.h"

#include <cstdint>

class GMapProject;
class ProjectStream;

struct VehicleState {
    // The stored settings: 4 floats, a bool, 3 floats, the identity and a bool, 46 bytes.
    void writeSettings(ProjectStream& stream) const;
    // Reads the stored settings; on failure the stream is failed and this state unchanged.
    bool readSettings(ProjectStream& stream);

    GMapProject* track = nullptr; // the owning track; not owned
    int nextCheckpoint = 1;       // route index to reach next
    int lapsDone = 0;
    float recordTimer = 0.0f;               // seconds since this vehicle set a record
    bool recordShown = false;               // "Record Set" is being shown
    float eye[3] = {0.5f, 0.04f, 0.8f};     // camera position
    float target[3] = {0.5f, 0.0f, 0.5f};   // point the camera looks at
    float position[3] = {0.5f, 0.0f, 0.5f}; // x, ground height, z
    float heading = 3.0f;                   // travel along (sin heading, cos heading) in (x, z)
    float firstPersonPitch = 0.4f;          // downward angle of the first-person camera
    float firstPersonLookDistance = 0.01f;  // stored
    float speed = 0.0f;
    float topSpeed = 0.3f;     // stored: on the road
    float acceleration = 0.3f; // per second, on the road
    float turnRate = 0.0f;     // radians per second
    float maxTurnRate = 1.5f;
    float turnDamping = 6.0f;        // return of turnRate to 0, per second
    float turnAcceleration = 5.0f;   // build-up of turnRate, per second
    float firstPersonHeight = 0.03f; // stored: eye above the ground
    float thirdPersonHeight = 0.01f; // stored: flying height
    float offRoadTopSpeed = 0.1f;
    float offRoadAcceleration = 0.1f;
    bool firstPerson = false;                  // stored
    float thirdPersonDistance = 0.1f;          // stored
    float thirdPersonElevation = 0.4f;         // stored
    float pitch = 0.0f;                        // nose-up angle from the slope
    float vehicleScale = 0.04f;                // stored
    float roll = 0.0f;                         // sideways tilt from the slope
    int vehicleIndex = 3;                      // index in the project list, -1 for none
    float lapTime = 0.0f;                      // the lap being driven
    ProjectIdentity vehicleId{2014, 8, 26, 4}; // stored: the chosen vehicle project
    bool vehicleChosen = true;                 // stored
    float previousLapTime = 0.0f;
    bool hasPreviousLap = false;
    // Bit k: route entry k was reached and the vehicle has not left its circle since. Such an
    // entry cannot be reached again until the vehicle leaves it, so a route with one active
    // checkpoint does not count a lap every frame.
    std::uint32_t reachedStillInside = 0;
};
