#pragma once
// A race track: its picture and thumbnail, three height grids (the repeating and the single
// landscape, and the road mask), the route of checkpoints, the placed buildings, both players'
// vehicle settings and the best lap. Editors change it in place and call save() when a gesture
// ends.
//
// Files of a track folder:
//   metaData.mdt            the track's project stream (save, loadStream)
//   landscape.png           the full-size picture (savePicture, refreshFromPicture)
//   landscapeThumbnail.png  the 512 x 512 thumbnail (saveThumbnail, refreshFromPicture)
//
// A packed track picture is a PNG whose pixels carry the track's stream together with the
// pictures and data of the vehicles it uses; reading one makes new vehicle folders.

#include "gfx/GLTexture.h"
#include "gfx/PaperCapture.h"
#include "gfx/PictureProblem.h"
#include "projects/GProject.h"
#include "track/Building.h"
#include "track/GHeightGrid.h"
#include "track/LandscapeRenderer.h"
#include "track/RoutePoint.h"
#include "track/TrackCamera.h"
#include "track/VehicleState.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class G3DModelProject;
class ProjectStream;
struct DecodedPicture;
struct PackedTrack;
struct ProjectLists;
struct TrackBody;

// What lies under a point of a track's view: a route entry's label, or else the ring around it.
struct RoutePick {
    bool labelHit = false;
    bool ringHit = false;
    int index = -1;  // the entry hit
    Vec3 ringCentre; // the centre of the ring grabbed, on the copy it lies on
};

class GMapProject : public GProject {
public:
    static constexpr int routeCount = 11; // start, nine checkpoints, finish
    static constexpr int maxBuildings = 10000;
    static constexpr float kHeightsMin = -0.25f;
    static constexpr float kHeightsMax = 0.3f;
    static constexpr float kMaskMin = -0.01f;
    static constexpr float kMaskMax = 0.01f;

    // An empty track; `lists` is where it finds the vehicles it uses (may be null).
    explicit GMapProject(ProjectLists* lists = nullptr);

    // A listed track: thumbnail, defaults, then metaData.mdt. The full picture waits for
    // ensurePictureLoaded().
    void openExisting(const std::string& folderName, bool inProjects);
    // A new track over the whole "Hand_RGBA" atlas picture; nothing is written until save().
    void createNew(const std::string& folderName);
    // Every default of a new track, with the grids laid over the current picture.
    void setDefaults();

    void ensurePictureLoaded();
    // Each returns false when nothing could be written; the previous file then stays.
    [[nodiscard]] bool save();
    [[nodiscard]] bool savePicture();
    [[nodiscard]] bool saveThumbnail();
    // After painting on the card: reads the picture back into its pixel copy and remakes the
    // thumbnail from it. The files are written by the gesture's save (savePictures). False when
    // the card's picture could not be read.
    [[nodiscard]] bool refreshFromPicture();
    // Reads metaData.mdt (fromMetaData) or a picture chosen by the user (loadPictureFile).
    // False when nothing was loaded; a file that fails any check changes nothing.
    bool loadStream(const std::filesystem::path& path, bool fromMetaData);
    // Reads a picture chosen by the user: a packed track picture is unpacked, any other picture
    // becomes the track picture. Returns why nothing was loaded (the track is then unchanged),
    // or PictureProblem::None. A plain picture is a child's drawing: a photographed sheet is
    // treated as `paper` asks first (paperCapture says what was done). Its pixels are in place
    // but wait for uploadPicture(), so that a caller can write the picture's files first: the
    // card's copy of a large picture and the PNG writer's buffers are then never held at once.
    PictureProblem loadPictureFile(const std::filesystem::path& path,
                                   const PaperRequest& paper = {});
    // Gives a picture placed by loadPictureFile to the card; nothing when none waits.
    void uploadPicture();
    // Reads a metaData.mdt stream (the track body and the picture's size); on failure nothing
    // changes.
    bool readMetaData(ProjectStream& stream);
    // Writes the packed track picture with every vehicle the track uses.
    bool writePackedPicture(const std::filesystem::path& path);
    // Reads and checks a packed track picture already decoded (rows bottom-up, as decodePicture
    // gives them) without changing the track, making folders or using the graphics card.
    bool parsePackedPicture(const DecodedPicture& packed, PackedTrack& contents) const;

    // Points every building at the vehicle project with its modelId, or at none.
    void relinkBuildings();
    void setSelectedRoutePoint(int index);
    // The route entry whose label, or else whose ring, lies under the logical point (x, y) of
    // the view the track was last drawn into (player A's camera), on any copy of a repeating
    // landscape.
    RoutePick pickRoutePoint(float x, float y);
    void ensureBuildingModelsLoaded();
    // The grid every sampler, picker and brush works on.
    GHeightGrid& activeHeights() { return repeatingTile ? heightsRepeating : heightsSingle; }
    const GHeightGrid& activeHeights() const {
        return repeatingTile ? heightsRepeating : heightsSingle;
    }
    int buildingCount() const { return static_cast<int>(buildings.size()); }
    // The home screen's view: the preview camera moves on by `elapsed`, and the landscape is
    // drawn with every overlay off.
    bool hasLivePreview() const override { return true; }
    void drawPreview(float elapsed, const ViewportRect& rect) override;
    void setPreviewHovered(bool hovered) override;
    float flightProgress() const override { return camera.flight.progress(); }
    bool advanceFlight(float elapsed) override;
    void linkProjects(ProjectLists& lists) override;
    // The models of the buildings.
    void markProjectsInUse() override;
    // metaData.mdt; the picture and its thumbnail.
    [[nodiscard]] bool saveData() override { return save(); }
    [[nodiscard]] bool savePictures() override;

    ProjectLists* projectLists;                       // the application's lists; not owned
    GHeightGrid heightsRepeating{false};              // landscape shape when repeatingTile is set
    GHeightGrid heightsSingle{false};                 // landscape shape otherwise
    GHeightGrid roadMask{true};                       // >= 0 on the road, < 0 off it
    GLTexture picture;                                // the full-size track picture
    GLTexture thumbnail;                              // the picture at 512 x 512
    GLTexture* atlasTexture = nullptr;                // main atlas: mask colour ramp and overlays
    bool repeatingTile = false;                       // the landscape repeats
    TrackViewMode viewMode = TrackViewMode::preview;  // which camera shows the track
    std::vector<RoutePoint> route;                    // routeCount entries
    std::int32_t selectedRoutePoint = 0;              // entry being edited, -1 for none
    std::int32_t lapCount = 3;                        // laps in a race
    std::vector<std::unique_ptr<Building>> buildings; // at most maxBuildings
    std::array<VehicleState, 2> vehicleStates;        // A (player 1) and B (player 2)
    bool onePlayer = true;                            // only vehicle A races
    int selectedPlayer = 0;                           // the vehicle page's: 0 A, 1 B; not stored
    bool hasRecord = false;                           // a best lap time exists
    float recordLapTime = 0.0f;                       // best lap, seconds
    bool pictureLoaded = false;                       // `picture` holds the full picture
    bool pictureUploadPending = false;                // its pixels are not on the card yet
    PaperCaptureResult paperCapture;                  // what the last drawing loaded needed
    float buildingMinHeight = -0.1f;                  // limits of building editing
    float buildingMaxHeight = 0.6f;
    float buildingMinScale = 0.03f;
    TrackCamera camera{this};          // camera sets, view state and view transitions
    LandscapeRenderer landscape{this}; // drawing, with the editors' brush cursor

private:
    bool pictureSizeRead = true; // metaData.mdt gave the picture's size (or there is no file)
    void writeBody(ProjectStream& stream) const;
    bool readBody(ProjectStream& stream, TrackBody& fields) const;
    void commit(TrackBody& fields);
    void recomputeLandscapeTexCoords();
    std::vector<G3DModelProject*> vehiclesUsed() const;
    // The drawing cost of a packed track's buildings (BuildingBudget), with the vehicles packed
    // with it and those already listed.
    std::int64_t packedBuildingCost(const PackedTrack& contents) const;
    // Gives each packed vehicle a new folder and identity, then takes the track itself; false,
    // with every folder it made removed again, when a vehicle cannot be written.
    bool unpack(PackedTrack& contents);
    // Centres the picture on a transparent power-of-two square that becomes the track picture;
    // false (and nothing changed) when no texture could hold it.
    bool placePicture(DecodedPicture&& decoded);
};
