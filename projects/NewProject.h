#pragma once
// The projects the home screen's buttons ask for.

enum class NewProject {
    raceTrack,       // a track on the default drawing
    vehicle,         // a vehicle with no drawing yet
    templateVehicle, // a vehicle started from a printed bug template
    sculpt,          // a sculpture over the default drawing, flat
};
