#pragma once
// A coarse copy of a sculpture's relief for its home-screen tile: 65 x 65 vertices over the
// grid, at the heights of the cells nearest them (the rule the brushes use, so the tile shows the
// bumps where the child made them) and coloured from the thumbnail, cut out along the silhouette
// by the same threshold as the editor's relief. A tile needs about sixteen thousand triangles
// where the full relief has millions.
//
// Rules:
//   - The arrays are filled when the tile is first drawn and again only when the heights, the
//     threshold or the thumbnail changed since (the sculpture's version counters say so); a
//     tile drawn every frame costs only its drawing.
//   - The colours are read back from the thumbnail on the graphics card, at its mipmap level
//     nearest the copy's size, since a listed sculpture keeps no pixel copy of it.
//   - Its memory is a fixed 130 KB or so, whatever the size of the heights or the picture.

#include <cstdint>
#include <vector>

class GSculptProject;

class ReliefPreview {
public:
    static constexpr int kCells = 64;        // quads across and down
    static constexpr int kSide = kCells + 1; // vertices across and down

    ReliefPreview();

    // Fills the arrays from the sculpture when anything they copy changed.
    void update(const GSculptProject& sculpture);
    // Draws both halves with the current GL matrices.
    void draw() const;
    // Triangles draw() sends: both halves.
    int drawnTriangles() const { return 2 * triangleCount; }
    // How often the arrays were filled.
    int fills() const { return fillCount; }

private:
    // The thumbnail's pixels at the mipmap level nearest kCells, into `thumbnailPixels`; false
    // when the card has none.
    bool readThumbnail(const GSculptProject& sculpture, int& width, int& height);

    std::vector<float> positions;       // kSide x kSide x (x, y, z)
    std::vector<std::uint8_t> colours;  // kSide x kSide x RGBA
    std::vector<std::uint16_t> indices; // kCells x kCells x 6
    std::vector<std::uint8_t> thumbnailPixels;
    int triangleCount = 0;
    int fillCount = 0;
    bool filled = false;
    std::uint32_t reliefVersion = 0;
    std::uint32_t thumbnailVersion = 0;
    float threshold = -1.0f;
};
