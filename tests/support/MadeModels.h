#pragma once
// Vehicles and buildings made by code, for the tests and the benchmarks that need a model of a
// known size or a track full of buildings. Nothing here asserts: callers check what matters.

#include <cstdint>
#include <string>

class G3DModelProject;
class GMapProject;
struct ProjectIdentity;
struct ProjectLists;

// Gives the model's first group a half mesh of `triangles` more triangles, as many as it takes:
// a lattice 129 vertices high over its picture, bulging towards the middle. Returns how many
// triangles were added.
int addLatticeMesh(G3DModelProject& model, int triangles);

// Adds `count` buildings of the model with `identity` to the track, on a square lattice over
// the landscape at `scale`, each turned a little further than the last. `linked`, when given,
// is the model they are drawn with before the track links its buildings itself.
void addBuildingLattice(GMapProject& track, const ProjectIdentity& identity, int count, float scale,
                        G3DModelProject* linked = nullptr);

// Adds to `lists` a vehicle in `folderName` of one small triangle over a square picture of
// `side` x `side` texels of `rgba`, and to the track one building of it (the packed picture of
// such a track carries every vehicle along).
void addOneTriangleVehicleBuilding(GMapProject& track, ProjectLists& lists,
                                   const std::string& folderName, int side,
                                   const std::uint8_t (&rgba)[4]);
