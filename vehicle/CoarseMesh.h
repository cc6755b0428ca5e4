#pragma once
// A cheap stand-in for a vehicle's half mesh, for the copies of a building that stand small on
// screen: the model's vertices are gathered into the cells of a grid over its bounding box,
// each cell becomes one vertex, and the triangles that fall into fewer than three cells are
// dropped. The picture still colours it through the corner mapping, from where its vertices
// now stand.
//
// Rules:
//   - A coarse mesh never has more triangles than the model, and every index is one of its
//     vertices.
//   - A cell holding a vertex on the mirror plane (z = 0) keeps its vertex on the plane, so the
//     two halves still meet along the outline.
//   - update() makes it again only when the model's mesh has changed since it was made (it
//     compares a fingerprint of the vertices and triangles): one coarse mesh serves every
//     building of the model, frame after frame.
//   - Triangles with an index outside the model's vertices are left out.

#include "gfx/Vec3.h"

#include <cstdint>
#include <vector>

class G3DModelProject;

class CoarseMesh {
public:
    static constexpr int kCellsAcross = 6; // grid cells along x and along y
    static constexpr int kCellsDeep = 3;   // grid cells along z, where models are thin

    // Makes the coarse mesh of `model` if its mesh changed since the last time; true when it
    // was made again.
    bool update(const G3DModelProject& model);
    // Makes the coarse mesh of `model` now.
    void build(const G3DModelProject& model);

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }

    std::vector<Vec3> vertices;         // one per occupied cell
    std::vector<std::uint16_t> indices; // three per triangle, into vertices

private:
    std::uint64_t fingerprint = 0; // of the mesh it was made from
    bool made = false;
};
