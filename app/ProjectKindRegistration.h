#pragma once
// Registers how every kind of project is made (projects/ProjectKinds.h): race tracks, vehicles
// and texture pictures. Called by the application before it lists any folder; calling it again
// changes nothing.

void registerProjectKinds();
