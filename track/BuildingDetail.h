#pragma once
// How much of a building copy a view draws, from how large it stands on screen: the radius of
// the sphere around its model, projected at its distance from the eye, in window pixels.
//
// Rules:
//   - Under kHiddenPixels a copy is not drawn at all: it would cover less than a pixel.
//   - Under kCoarsePixels it is drawn with its model's coarse mesh (CoarseMesh), whose cells
//     are then too small on screen to tell from the model's own triangles.
//   - A view that does not say how large things appear (focalPixels 0), or an eye inside the
//     sphere, draws the full model.

enum class BuildingDetail {
    hidden, // not drawn
    coarse, // the model's coarse mesh
    full,   // the model's own mesh
};

inline constexpr float kHiddenPixels = 1.0f;
inline constexpr float kCoarsePixels = 40.0f;

// The radius in window pixels of a sphere of `radius` at `distance` from the eye, for a view
// whose projection makes one unit at unit depth `focalPixels` (> 0) window pixels; the largest
// float for an eye inside the sphere.
float projectedRadiusPixels(float radius, float distance, float focalPixels);
// The detail of a copy whose model's sphere has `radius` (landscape units, scale applied), its
// centre `distance` from the eye.
BuildingDetail buildingDetail(float radius, float distance, float focalPixels);
