/*
 * Applies the race's rules to the vehicle states held by the track. advanceCheckpoints tests a
 * vehicle's distance to its next route entry, picks the active entry that follows and completes a
 * lap when that is the first checkpoint. A bit mask in each vehicle remembers the reached circles
 * it has not left yet, so standing still in one counts nothing twice. resetVehicles places the
 * vehicles and picks their first target without touching the laps; startNewRace clears those
 * separately, so a race can clear them later than it moves the vehicles.
 */
#include "race/RaceRules.h"

#include "gfx/Vec3.h"
#include "projects/GestureSave.h"
#include "projects/ProjectLists.h"
#include "race/RaceResult.h"
#include "race/VehicleStep.h"
#include "track/GMapProject.h"

#include <cstdint>

namespace {

constexpr int kStart = 0;                   // route entry the vehicles start on
constexpr int kFirstCheckpoint = 1;         // route entry whose return completes a lap
constexpr float kSecondStartOffset = 0.06f; // B starts this far from A in x

static_assert(GMapProject::routeCount <= 32, "reachedStillInside holds one bit per entry");

std::uint32_t entryBit(int index) {
    return std::uint32_t{1} << index;
}

// The first active route entry in [begin, end), or -1.
int firstActive(const GMapProject& track, int begin, int end) {
    for (int i = begin; i < end; ++i) {
        if (track.route[static_cast<std::size_t>(i)].active) {
            return i;
        }
    }
    return -1;
}

// Period offsets to try for a route entry: its copies one period away on a repeating
// landscape, only the entry itself otherwise.
int copyReach(const GMapProject& track) {
    return track.repeatingTile ? 1 : 0;
}

bool withinReach(const GMapProject& track, const VehicleState& vehicle, const RoutePoint& point) {
    const int reach = copyReach(track);
    for (int ox = -reach; ox <= reach; ++ox) {
        for (int oz = -reach; oz <= reach; ++oz) {
            const float dx = vehicle.position[0] - (point.x + static_cast<float>(ox));
            const float dz = vehicle.position[2] - (point.z + static_cast<float>(oz));
            if (scalar::sqrtf(dx * dx + dz * dz) < point.radius) {
                return true;
            }
        }
    }
    return false;
}

// The heading from `from` towards the nearest copy of `to`; the entry itself is tried first
// and a copy replaces the best only when strictly nearer.
float headingTowards(const GMapProject& track, const RoutePoint& from, const RoutePoint& to) {
    float bestX = to.x - from.x;
    float bestZ = to.z - from.z;
    float bestSquared = bestX * bestX + bestZ * bestZ;
    const int reach = copyReach(track);
    for (int ox = -reach; ox <= reach; ++ox) {
        for (int oz = -reach; oz <= reach; ++oz) {
            const float dx = to.x + static_cast<float>(ox) - from.x;
            const float dz = to.z + static_cast<float>(oz) - from.z;
            if (dx * dx + dz * dz < bestSquared) {
                bestX = dx;
                bestZ = dz;
                bestSquared = dx * dx + dz * dz;
            }
        }
    }
    // x is the first argument, so heading 0 points along +z, the direction in which vehicleStep
    // moves a vehicle with that heading.
    return scalar::atan2f(bestX, bestZ);
}

void completeLap(GMapProject& track, VehicleState& vehicle) {
    ++vehicle.lapsDone;
    const bool measured = vehicle.lapTime > 0.0f;
    // The comparison is strict, so a lap that only equals the record changes nothing.
    if (measured && (!track.hasRecord || track.recordLapTime > vehicle.lapTime)) {
        track.hasRecord = true;
        track.recordLapTime = vehicle.lapTime;
        vehicle.recordShown = true;
        vehicle.recordTimer = 0.0f;
        // Comes after both record fields are set, so a save made here holds the new time.
        saveAfterGesture(track);
    }
    vehicle.previousLapTime = vehicle.lapTime;
    vehicle.hasPreviousLap = true;
    vehicle.lapTime = 0.0f;
}

void advanceVehicle(GMapProject& track, VehicleState& vehicle) {
    // Entries reached earlier whose circle the vehicle has left may be reached again.
    for (int i = 0; i < GMapProject::routeCount; ++i) {
        if ((vehicle.reachedStillInside & entryBit(i)) != 0 &&
            !withinReach(track, vehicle, track.route[static_cast<std::size_t>(i)])) {
            vehicle.reachedStillInside &= ~entryBit(i);
        }
    }
    const int target = vehicle.nextCheckpoint;
    // The bit matters most on a route with one checkpoint: the next target is then the same entry,
    // and without the bit each call inside its circle would complete another lap.
    if ((vehicle.reachedStillInside & entryBit(target)) != 0 ||
        !withinReach(track, vehicle, track.route[static_cast<std::size_t>(target)])) {
        return;
    }
    vehicle.reachedStillInside |= entryBit(target);
    // The search runs to the end of the route and then from entry 1 up to and including the
    // target. With entries 1, 3 and 4 active, 3 leads to 4, and 4 leads back to 1, which completes
    // a lap.
    const int after = target + 1 < GMapProject::routeCount ? target + 1 : kFirstCheckpoint;
    int next = firstActive(track, after, GMapProject::routeCount);
    if (next < 0) {
        next = firstActive(track, kFirstCheckpoint, after);
    }
    vehicle.nextCheckpoint = next < 0 ? kStart : next;
    if (vehicle.nextCheckpoint == kFirstCheckpoint) {
        completeLap(track, vehicle);
    }
}

// The last vehicle project in the list with that identity, or -1.
int lastVehicleWithIdentity(const ProjectLists& lists, const ProjectIdentity& id) {
    // The size becomes an int before 1 is taken off, so an empty list starts at -1 and skips the
    // loop.
    for (int i = static_cast<int>(lists.projects.size()) - 1; i >= 0; --i) {
        const GProject& project = *lists.projects[static_cast<std::size_t>(i)];
        if (project.kind == ProjectKind::Vehicle && project.identity() == id) {
            return i;
        }
    }
    return -1;
}

} // namespace

void resetVehicles(GMapProject& track) {
    VehicleState& a = track.vehicleStates[0];
    VehicleState& b = track.vehicleStates[1];
    const RoutePoint& start = track.route[kStart];
    if (start.active) {
        a.position[0] = start.x;
        a.position[1] = 0.0f;
        a.position[2] = start.z;
        b.position[0] = start.x + kSecondStartOffset;
        b.position[1] = 0.0f;
        b.position[2] = start.z;
        const RoutePoint& first = track.route[kFirstCheckpoint];
        if (first.active) {
            a.heading = headingTowards(track, start, first);
            b.heading = a.heading;
        }
    }
    const int firstTarget = firstActive(track, kFirstCheckpoint, GMapProject::routeCount);
    for (VehicleState& vehicle : track.vehicleStates) {
        if (firstTarget >= 0) {
            vehicle.nextCheckpoint = firstTarget;
        }
        vehicle.speed = 0.0f;
        vehicle.turnRate = 0.0f;
        // No circle counts as reached any more, so a vehicle placed inside its first target's
        // circle reaches it at the next count.
        vehicle.reachedStillInside = 0;
        // A step of 0 s without keys moves nothing, but it samples the ground, which replaces the
        // height of 0 set above, and places the camera.
        vehicleStep(vehicle, 0.0f, std::nullopt);
    }
}

void advanceCheckpoints(GMapProject& track) {
    advanceVehicle(track, track.vehicleStates[0]);
    if (!track.onePlayer) {
        advanceVehicle(track, track.vehicleStates[1]);
    }
}

void lookUpVehicles(GMapProject& track, const ProjectLists& lists) {
    for (VehicleState& vehicle : track.vehicleStates) {
        vehicle.vehicleIndex = lastVehicleWithIdentity(lists, vehicle.vehicleId);
    }
}

// Clears both vehicles even when onePlayer is set. The track's record, the positions and the next
// checkpoints stay.
void startNewRace(GMapProject& track, RaceResult& result) {
    for (VehicleState& vehicle : track.vehicleStates) {
        vehicle.lapsDone = 0;
        vehicle.lapTime = 0.0f;
        vehicle.previousLapTime = 0.0f;
        vehicle.hasPreviousLap = false;
        vehicle.recordShown = false;
        vehicle.recordTimer = 0.0f;
    }
    result.clear();
}
