#pragma once
// What the building chooser and the vehicle strip show while no vehicle has a built model: a
// vehicle picture over the words "Build a vehicle first", centred in their area, so that a child
// sees what to do next instead of an empty panel.

#include "ui/Colour.h"
#include "ui/ViewportRect.h"

class BitmapFont;
class GIcon;

// Draws the hint in `area`: `icon` at `iconScale` times its size (none leaves the words alone),
// the words in `font` and `textColour` below it.
void drawBuildVehicleHint(const ViewportRect& area, const GIcon* icon, int iconScale,
                          const BitmapFont& font, Colour textColour);
