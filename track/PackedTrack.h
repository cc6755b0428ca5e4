#pragma once
// A packed track picture read and checked in memory: the track's body, the vehicles it carries
// with their drawings, and the track picture. Nothing is made, uploaded or written until the
// track unpacks it, so a picture that fails any check leaves no trace.

#include "projects/TextureRecord.h"
#include "track/TrackBody.h"
#include "vehicle/VehicleBody.h"

#include <vector>

struct PackedTrack {
    // The most vehicles one packed picture may carry. Every vehicle needs rows of its own in a
    // picture of at most 16384 rows, and the program's vehicle drawings are hundreds of rows
    // high, so real pictures carry a few dozen at most.
    static constexpr int kMaxVehicles = 256;

    struct Vehicle {
        VehicleBody body;
        TextureRecord picture; // the drawing, with its pixels
    };

    explicit PackedTrack(const GMapProject& track) : body(track) {}

    TrackBody body;
    std::vector<Vehicle> vehicles; // in the order they were packed
    TextureRecord picture;         // the track picture, with its pixels
};
