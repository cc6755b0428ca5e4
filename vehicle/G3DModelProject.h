#pragma once
// A vehicle: a child's drawing, its thumbnail and half a triangle mesh built over the drawing.
// The other half is the mirror image in z. Vehicles are also the models placed on tracks as
// buildings, and a saved sculpture is listed back as one.
//
// Model space: x runs across the picture from -0.5 to 0.5, y up it from -a to a with
// a = picture height / (2 x picture width), and z >= 0 is the depth of the stored half.
//
// Files of a vehicle folder: metaData.mdt (the project stream), landscape.png (the drawing)
// and thumbnail.png (512 x 512). A project picture is a PNG carrying the stream and the
// drawing, written for competitions and read back by loadFromFile.
//
// Invariants: every index of a triangle is below vertexCount; positionCount == vertexCount;
// at most 65536 vertices and 65536 triangles per group; at least one group.

#include "gfx/GLTexture.h"
#include "gfx/PaperCapture.h"
#include "gfx/Vec3.h"
#include "platform/UntouchedZeroAllocator.h"
#include "projects/GProject.h"
#include "vehicle/ModelView.h"
#include "vehicle/TriangleGroup.h"
#include "vehicle/VehicleBody.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class ProjectStream;
struct DecodedPicture;
struct TextureRecord;

struct VertexInfo {
    Vec3 position;
    bool inUse = false;
    bool selected = false;
    bool highlighted = false;
};

struct TrianglePick {
    bool hit = false;
    Vec3 point; // where the ray meets the triangle
    int group = -1;
    int triangle = -1;
};

class G3DModelProject : public GProject {
public:
    static constexpr std::int32_t kMaxVertices = VehicleBody::kMaxVertices;
    static constexpr std::int32_t kMaxTriangles = VehicleBody::kMaxTriangles; // per group
    static constexpr std::int32_t kMaxGroups = VehicleBody::kMaxGroups;
    // Bits of vertexFlags.
    static constexpr std::uint8_t kInUse = 0x01;
    static constexpr std::uint8_t kSelected = 0x02;
    static constexpr std::uint8_t kHighlighted = 0x04;
    static constexpr std::uint8_t kMarked = 0x08; // scratch bit of removeUnusedVertices
    // The shipped bug templates: 0 the bee, 1 the grasshopper.
    static constexpr int kTemplateCount = 2;
    static constexpr const char* kTemplateFolders[kTemplateCount] = {"2016-04-25_00001_vehicle",
                                                                     "2016-05-23_00005_vehicle"};

    // The room for vertices: the whole capacity, costing memory only where vertices are
    // written, so that a listed vehicle costs what its mesh holds.
    using VertexArray = std::vector<Vec3, UntouchedZeroAllocator<Vec3>>;
    using FlagArray = std::vector<std::uint8_t, UntouchedZeroAllocator<std::uint8_t>>;

    enum class FileMode { metaDataFile, pictureFile };
    enum class StreamForm { metaDataFile, projectPicture };

    G3DModelProject();

    // A new vehicle over the whole "Model_RGBA" atlas picture; nothing is written yet.
    void createNew(const std::string& folderName, bool fromTemplate);
    // A listed vehicle: thumbnail and model; the drawing waits for loadPicture().
    void openExisting(const std::string& folderName, bool inProjects);
    // An empty mesh with one empty group, and every model and camera default.
    void resetModel();
    void loadPicture();
    // Loads thumbnail.png when the thumbnail is first drawn, at the smallest power-of-two side
    // that is at least `side` window pixels (512 at most), and again, larger, when a larger
    // side is asked for. A listed vehicle thus waits until its tile shows, and a home screen
    // of hundreds of small tiles holds small thumbnails: a long list costs little more than
    // its meshes.
    void ensureThumbnailLoaded(int side = GLTexture::kThumbnailSide);
    bool thumbnailLoaded() const { return thumbnailSide > 0; }
    // Makes the thumbnail from the picture (which must have its pixels).
    void copyPictureToThumbnail();
    // Each returns false when nothing could be written; the previous file then stays.
    [[nodiscard]] bool saveThumbnail();
    [[nodiscard]] bool savePicture();
    [[nodiscard]] bool saveMetaData();
    // Reads a metaData.mdt, or a picture file: a project picture restores model and drawing,
    // any other picture becomes the drawing, a photographed sheet treated as `paper` asks first
    // (paperCapture says what was done). The project keeps its own identity. False when
    // nothing was loaded; a stream that fails any check changes nothing.
    bool loadFromFile(const std::filesystem::path& path, FileMode mode,
                      const PaperRequest& paper = {});
    bool writeStream(const std::filesystem::path& path, StreamForm form);
    // The vehicle body of the stream, without the picture record. readModel takes the
    // project's identity from the stream; on failure nothing changes.
    bool readModel(ProjectStream& stream);
    void writeModel(ProjectStream& stream) const;
    // Reads a metaData.mdt stream (the body and the picture's size), keeping the project's
    // identity; on failure nothing changes.
    bool readMetaData(ProjectStream& stream);
    // The stored fields as the project holds them: what a stream of an older version leaves.
    VehicleBody currentBody() const;
    // Makes a checked body the project's own, its identity included, with the mesh arrays at
    // their full stored capacity.
    void adoptBody(VehicleBody& body);
    // Reads and checks a project picture already decoded (rows bottom-up, as decodePicture gives
    // them): its body and its drawing, without changing the project or the graphics card.
    bool parseProjectPicture(const DecodedPicture& file, VehicleBody& body,
                             TextureRecord& drawing) const;
    // Loads a shipped template's model and drawing (from the sample projects of the data
    // folder, which a child cannot throw away) into this project, keeping its identity and
    // marking it as started from a template; false, and nothing changed, when the template's
    // files cannot be read. Nothing is written: the caller saves.
    bool loadTemplate(int index);

    // Over the first vertexCount vertices; an empty model gives min 10000 and max -10000.
    void boundingBox(Vec3& min, Vec3& max) const;
    // The centre of the bounding box (0 for an empty model), widened by `point` when asked;
    // stored in `centre`.
    Vec3 computeCentre(bool includePoint, Vec3 point);
    VertexInfo vertexInfo(int index) const;
    // Appends a vertex in use; -1 when the model is full.
    int addVertex(Vec3 position);
    // Appends a triangle to a group; false when the group is full or an index is not a vertex.
    bool addTriangle(int group, int a, int b, int c);
    // Adds a vertex on the edge a-b and splits every triangle that has that edge; -1 (and
    // nothing changed) when the new vertex or a new triangle would not fit.
    int splitEdge(int a, int b, Vec3 position);
    void removeTriangle(int group, int index);
    // Removes the vertices no triangle uses, keeping the others in order.
    void removeUnusedVertices();
    void copySelectionToHighlight();
    // The nearest triangle ahead of the ray; with `mirror` the mirrored half counts too.
    TrianglePick pickTriangle(Vec3 origin, Vec3 direction, bool mirror) const;
    // Triangles of the first group.
    int firstGroupTriangles() const;
    // The home screen's view: the turntable turns on by `elapsed` about the middle of the model
    // as it is now, and the model's own 3D view is drawn into the rectangle.
    bool hasLivePreview() const override { return true; }
    void drawPreview(float elapsed, const ViewportRect& rect) override;
    void setPreviewHovered(bool hovered) override;
    float flightProgress() const override { return view.transition.timeline.progress(); }
    bool advanceFlight(float elapsed) override;
    // metaData.mdt; the picture and its thumbnail.
    [[nodiscard]] bool saveData() override { return saveMetaData(); }
    [[nodiscard]] bool savePictures() override;

    GLTexture picture;   // the full-size drawing; its size is known unloaded
    GLTexture thumbnail; // the drawing at 512 x 512
    ModelCameraMode cameraMode = ModelCameraMode::turntable; // how the own view places its camera
    Vec3 eye{0.5f, 0.65f, 0.8f};                             // orbit camera position
    Vec3 target;                                             // orbit camera's look-at point
    float yaw = 1.0f;                                        // orbit angle, radians; stored
    float pitch = 0.1f;                                      // orbit elevation, radians; stored
    float distance = 2.0f;           // orbit distance, twice the outline editor's zoom; stored
    Vec3 turntableEye;               // camera of mode 0
    Vec3 turntableCentre;            // point mode 0 circles
    float turntableAngle = 0.0f;     // radians, random at reset
    float turntableElevation = 0.2f; // radians
    float turntableRadius = 2.2f;
    float turntableSpeed = 1.0f; // radians per second
    float yawVelocity = 0.0f;    // orbit motion about the vertical axis
    float yawMaxRate = 1.5f;
    float yawDamping = 6.0f;
    float yawAcceleration = 20.0f;
    float pitchVelocity = 0.0f; // orbit motion in elevation
    float pitchMaxRate = 2.0f;
    float pitchDamping = 6.0f;
    float pitchAcceleration = 20.0f;
    Vec3 savedTarget;                // centre of the outline editor's views; stored
    float modelSize = 0.1f;          // size on a landscape, 0.02..0.25; stored
    bool pictureLoaded = false;      // `picture` holds the drawing's pixels
    PaperCaptureResult paperCapture; // what the last drawing loaded needed
    int thumbnailSide = 0;           // side `thumbnail` was loaded for, 0 before
    bool thumbnailOnDisk = false;    // `thumbnail` came from thumbnail.png and keeps no pixel copy
    std::uint32_t thumbnailVersion = 0; // counts the thumbnails made or loaded, for their copies
    VertexArray vertices;               // vertexCapacity positions
    FlagArray vertexFlags;              // vertexCapacity sets of the bits above
    std::vector<std::unique_ptr<TriangleGroup>> triangleGroups;
    std::int32_t positionCount = 0;                // vertices with stored positions
    std::int32_t vertexCount = 0;                  // vertices in use
    std::int32_t vertexCapacity = kMaxVertices;    // stored
    bool isVehicle = true;                         // stored
    bool reverseDirection = false;                 // drives the other way round; stored
    Vec3 centre;                                   // of the bounding box, from computeCentre
    std::array<AttachmentSlot, 8> attachmentSlots; // stored, otherwise unused
    float raceScale = 0.1f;                        // scale in the track's camera mode 4; stored
    // Where the unit square of model space lies on the picture: bottom left, bottom right, top
    // left, top right, as x, y pairs; stored.
    std::array<float, 8> templateCorners{-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    bool fromTemplate = false; // started from a printed bug template; stored
    ModelView view{this};      // drawing, camera matrices and the camera transition

protected:
    // For kinds that are a vehicle with more to them (a sculpture being sculpted).
    explicit G3DModelProject(ProjectKind projectKind);

private:
    // Takes a checked body and picture record, keeping the project's own identity.
    void adoptStream(VehicleBody& body, TextureRecord& drawing);
    void writeAll(ProjectStream& stream, bool withPixels);
};

// The vehicle in lists.projects with that identity and its index there; null and -1 when none.
G3DModelProject* findVehicle(const ProjectLists& lists, const ProjectIdentity& id,
                             int* index = nullptr);
