#pragma once
// Ribbons draped over a landscape: route rings, brush outlines and the like. They are added to
// the batch in Coloured3D mode under the caller's 3D matrices.

#include "gfx/Vec3.h"
#include "ui/Colour.h"

class HeightField;

// A ribbon along the closed polyline of `count` points: a solid band with feathered rims of
// 0.003 on both sides. Over a single (not repeating) landscape, triangles that leave the unit
// square are left out. Fewer than 2 points draw nothing.
void addGroundRibbon(const Vec3* points, int count, Colour colour, float width,
                     const HeightField* grid);
// How many points a ground circle of `radius` is drawn with: 24 to 100, none of its sides
// longer than a landscape cell.
int groundCirclePoints(float radius);
// A circle of groundCirclePoints(radius) points draped over the grid and drawn as a ribbon.
void drawGroundCircle(Colour colour, float centreX, float centreZ, float radius, float width,
                      const HeightField& grid);
