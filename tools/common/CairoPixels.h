#pragma once
// Pictures cairo draws into memory, as the program wants them: straight (not premultiplied)
// RGBA bytes, top row first.

#include <cstdint>

typedef struct _cairo_surface cairo_surface_t;

// A new ARGB32 image surface of width x height, cleared to transparent.
cairo_surface_t* createPictureSurface(int width, int height);
// Copies an ARGB32 image surface into `rgba` (width x height x 4 bytes), undoing cairo's
// premultiplied, native-endian storage.
void copyStraightRgba(cairo_surface_t* surface, std::uint8_t* rgba);
