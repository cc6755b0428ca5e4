#pragma once
// A sculpture: a coloured-in bug cut out of its paper and pushed and pulled into a relief. It is a
// vehicle with a height grid: its metaData.mdt, drawing and thumbnail are a vehicle's, and the
// relief is kept beside them in a file of its own (ReliefFile.h), whose presence makes the folder
// list as a sculpture.
//
// Grid positions (u, v) run from 0 to 1 across the height grid and down it from the top; cell
// (c, k) sits at (c / heightsWidth, k / heightsHeight), and picture texel (x, y) at
// (x / picture width, y / picture height): a scan larger or smaller than the grid covers it whole.
// In model space the grid is the square x = u, y = 1 - v at z = 0, and it is drawn with its centre
// (kReliefCentre) at the model's origin, where the cameras look.
//
// Invariants: heights holds heightsWidth x heightsHeight entries, row-major, row 0 at the top of
// the picture; both sides are powers of two; every height lies within heightMin..heightMax. The
// grid is sized by resetModel only, so a picture loaded later may be larger or smaller than it.

#include "gfx/Vec3.h"
#include "projects/ProjectFolderName.h"
#include "vehicle/G3DModelProject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ReliefPreview;

// Cells of the height grid, inclusive; empty when right < left or bottom < top.
struct CellRect {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool empty() const { return right < left || bottom < top; }
    void add(const CellRect& other);
};

struct PicturePlanePick {
    bool hit = false;
    Vec3 point;     // where the ray meets the picture's square
    float u = 0.0f; // position on the grid, 0..2048 across the usual picture
    float v = 0.0f; // likewise, counted down from the top
};

enum class SculptTool { up, flatten, down };

class GSculptProject : public G3DModelProject {
public:
    static constexpr const char* kReliefFile = kReliefFileName;
    // The relief mesh's grid spans this many cells over the usual picture.
    static constexpr float kGridSpan = 2048.0f;
    static constexpr float kBrushStep = 0.004f;
    static constexpr float kFlattenStrength = 0.1f;
    // A new sculpture's threshold, and an older one's whose relief file did not keep it.
    static constexpr float kFirstThreshold = 1.0f;
    static constexpr Vec3 kReliefCentre{0.5f, 0.5f, 0.0f};

    GSculptProject();
    ~GSculptProject() override;

    // A new sculpture over the whole "Model_RGBA" atlas picture, flat; nothing is written yet.
    void createNew(const std::string& folderName);
    // A listed sculpture: as a vehicle, then its relief. A relief file that is missing or cannot
    // be read leaves the relief flat (the picture and everything else are kept) and sets
    // reliefLost.
    void openExisting(const std::string& folderName, bool inProjects);
    // The vehicle's reset, then a flat grid of one height per texel of the picture.
    void resetModel();
    // Writes the relief file; false when it could not be written (the old file then stays).
    [[nodiscard]] bool saveRelief();
    [[nodiscard]] bool saveData() override { return saveMetaData() && saveRelief(); }
    // The home screen's tile: the relief, coarse, turning on its turntable (ReliefPreview.h);
    // drawn only when the frame's triangle allowance has room for it.
    void drawPreview(float elapsed, const ViewportRect& rect) override;
    // The tile's coarse copy of the relief; none before the tile is first drawn.
    const ReliefPreview* tilePreview() const { return preview.get(); }
    // The one sentence telling the child that the relief could not be read, the first time it is
    // asked after the loss; empty otherwise.
    std::string takeReliefLostNotice();

    // The tool at grid position (u, v) / kGridSpan with a brush of `radius` (model units).
    void applyTool(SculptTool tool, float u, float v, float radius);
    // Up (step > 0) or down (step < 0) with the brush's falloff, centre (u, v) in 0..1 of the grid.
    void pushHeights(float u, float v, float radius, float step);
    // Draws the heights under the brush towards their weighted mean.
    void smoothHeights(float u, float v, float radius, float strength);
    // The view's camera matrix with the relief's centre moved to the model's origin.
    Matrix4 reliefModelView() const;
    // The cell nearest to grid position u (or v), clamped to the grid: the one rule by which the
    // brushes and the drawn relief agree on where a height lies.
    int cellColumnAt(float u) const;
    int cellRowAt(float v) const;
    // The index nearest to `position` (0..1) along `side` entries, clamped to them: the rule for
    // grid cells and, over the picture's own size, for picture texels.
    static int nearestIndex(float position, int side);
    // Whether an RGBA texel belongs to the cut-out: its red is below `redLimit` (the threshold x
    // 255). A transparent texel never does: it is the padding that brings a picture's sides up
    // to powers of two, black but no part of the drawing.
    static bool inSilhouette(const std::uint8_t* rgba, int redLimit) {
        return rgba[0] < redLimit && rgba[3] != 0;
    }
    // The ray against the relief's square at z = 0 (x and y from 0 to 1, over which the grid and
    // the picture both spread); the nearer of its two triangles wins.
    PicturePlanePick pickPicturePlane(Vec3 origin, Vec3 direction) const;
    // Whether a project folder holds a relief file, which makes it a sculpture's.
    static bool folderHoldsRelief(const std::filesystem::path& folder);
    // The cells changed since the last call.
    CellRect takeChangedCells();

    std::vector<float> heights;
    std::int32_t heightsWidth = 0;
    std::int32_t heightsHeight = 0;
    float silhouetteZoom = 1.0f;
    float silhouetteThreshold = kFirstThreshold;
    float heightMin = -1.0f;
    float heightMax = 1.0f;
    bool reliefLost = false;
    std::uint32_t reliefVersion = 0; // counts the changes of heights, for their copies

private:
    // A flat grid of one height per texel of the picture as it is now.
    void flattenRelief();
    // The square of cells a brush at (u, v) of `radius` takes in, limited to the grid.
    CellRect brushCells(float u, float v, float radius) const;
    // Calls visit(cell index, K) for each cell of the brush nearer than the radius.
    template <typename Visit>
    void forBrushCells(float u, float v, float radius, Visit visit);

    CellRect changedCells;
    bool lossNoticeGiven = false;
    std::unique_ptr<ReliefPreview> preview; // made when the tile is first drawn
};
