#pragma once
// The rules of a race on a track, apart from driving (race/VehicleStep.h): putting both
// vehicles on the start, counting checkpoints, laps and the track's record, finding the vehicle
// projects the players chose, and clearing the lap counting when a new race begins.
//
// Rules:
//   - The start (route entry 0) is never a target. Vehicles visit the active entries 1 and on
//     in index order; being sent back to entry 1 completes a lap.
//   - On a repeating landscape every distance to a route entry is measured to the nearest of
//     its copies one period away.
//   - A lap faster than the track's record (or the first one) becomes the record, and the
//     track is saved at once. A lap whose time was not measured (0 s, as when driving on the
//     vehicle page) is counted but never becomes the record.

class GMapProject;
struct ProjectLists;
struct RaceResult;

// Puts A on the start and B 0.06 to its right, both heading for entry 1 when the start and
// entry 1 are active; each vehicle's next checkpoint becomes the first active entry from 1 on
// (unchanged when there is none); speeds and turn rates are cleared and the cameras placed.
// Laps, lap times, records and the race result are left as they are.
void resetVehicles(GMapProject& track);

// Moves each racing vehicle (A, and B unless onePlayer) on to its next checkpoint when it has
// reached the current one, counting laps and records. Called once per race view per frame.
void advanceCheckpoints(GMapProject& track);

// Sets each vehicle state's vehicleIndex to the index in lists.projects of the last vehicle
// project whose identity equals its vehicleId, or -1 when there is none.
void lookUpVehicles(GMapProject& track, const ProjectLists& lists);

// A new race: laps, lap times, previous laps and the "Record Set" display of both vehicles
// are cleared, and the result has no winner. Called when "GO" shows.
void startNewRace(GMapProject& track, RaceResult& result);
