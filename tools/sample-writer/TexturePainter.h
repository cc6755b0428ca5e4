#pragma once
// Procedural pictures for the sample texture projects. Every picture tiles: its right edge
// continues into its left one and its bottom into its top, so it can be painted edge to edge.

#include <cstdint>
#include <string>
#include <vector>

enum class TextureKind { Grass, Sand, Water, Stones, Flowers, Tarmac };

// A side x side RGBA picture, top row first.
std::vector<std::uint8_t> paintTexture(TextureKind kind, int side);
