#pragma once
// The road mask as the road and route pages show it, in one texture that the landscape's own
// pass lays over the ground on a second texture unit: the mask's colour wash everywhere, and
// the off-road hatch patch over it where the mask is below 0, or either alone. The texture covers
// one tile of the landscape at kTexelsPerCell texels per grid cell, addressed by the landscape's x
// and z.
//
// Rules:
//   - update() compares the mask with the values it baked last and bakes again only the texels
//     of the cells around the vertices that changed, sending just those rectangles to the card;
//     a change of wrap or of the look bakes everything.
//   - One level, sampled at the nearest texel: zoomed out, the hatching's stripes still show as
//     a grain instead of fading into an even tint, and the software renderer, which pays for a
//     second filtered texture over the whole view, samples one texel. At the editing pages'
//     distances a texel covers one or two pixels, so blending four would change little.
//   - The ramp and the hatch patch are read once from the main atlas's pixels (the same strip
//     and patch the atlas keeps for them); without them nothing is baked or drawn.
//   - The texture repeats over a repeating mask and stops at its edges over a single one.
//   - Texture unit 0 stays the active one; after disable() unit 1 is off again (its binding is
//     the overlay's). Nothing is allocated once the first bake has sized the buffers.

#include <GL/glew.h>

#include <array>
#include <cstdint>
#include <vector>

class GHeightGrid;

// What the overlay shows of the mask.
struct RoadMaskLook {
    bool wash = true;  // the colour ramp everywhere
    bool hatch = true; // the hatch patch where the mask is below 0
    bool operator==(const RoadMaskLook&) const = default;
};

class RoadMaskOverlay {
public:
    static constexpr int kTexelsPerCell = 8;
    // The hatch patch covers this many cells each way: its stripes, two to a cell, stay four
    // texels apart and wide enough to see from the editing pages' usual distance.
    static constexpr int kCellsPerHatch = 2;
    static constexpr std::uint8_t kHatchAlpha = 70; // the hatch patch's opacity over the wash

    RoadMaskOverlay() = default;
    ~RoadMaskOverlay();
    RoadMaskOverlay(const RoadMaskOverlay&) = delete;
    RoadMaskOverlay& operator=(const RoadMaskOverlay&) = delete;

    // Brings the texture up to date with `mask` shown as `look`; false when there is nothing to
    // draw (the atlas pixels could not be had, or the grid is not the landscape's size).
    bool update(const GHeightGrid& mask, RoadMaskLook look);
    // Lays the texture over what unit 0 draws, by the vertices' x and z; unit 0 stays active.
    void enable() const;
    // Turns unit 1 off again.
    static void disable();

    // Texels along a side.
    static int side();
    // Texel (column, row) as last baked, RGBA, once an update has succeeded; row r lies at
    // z = (r + 0.5) / side().
    const std::uint8_t* texel(int column, int row) const;

private:
    struct Rgba {
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        float a = 0.0f;
    };
    // A rectangle of texels, right and bottom exclusive.
    struct TexelRect {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    enum class Atlas { unread, read, missing };
    static constexpr int kRampSteps = 256;

    bool readAtlas();
    Rgba washFor(const GHeightGrid& mask, float value) const;
    void allocate(bool wrap);
    // Marks the cells around every vertex whose value differs from the one baked last.
    bool markChanges(const GHeightGrid& mask);
    // Bakes and sends the cells marked in `cellColumns` x `cellRows`.
    void bakeMarked(const GHeightGrid& mask);
    void bake(const GHeightGrid& mask, const TexelRect& rect);
    void send(const TexelRect& rect);
    static std::size_t texelOffset(int column, int row);

    GLuint name = 0;
    bool wrap = false;
    RoadMaskLook look;
    Atlas atlas = Atlas::unread;
    std::array<Rgba, kRampSteps> ramp{}; // the wash down the ramp's strip, evenly in v
    static constexpr int kHatchTexels = kTexelsPerCell * kCellsPerHatch;
    std::array<Rgba, kHatchTexels * kHatchTexels> hatch{}; // one patch of hatching
    std::vector<float> baked;                              // mask values baked, one per vertex
    std::vector<std::uint8_t> pixels;                      // side x side RGBA, row 0 first
    std::vector<bool> cellColumns;                         // cells to bake, by column
    std::vector<bool> cellRows;                            // and by row
};
