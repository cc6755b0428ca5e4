/*
 * Holds one vehicle as a triangle mesh with its drawing, thumbnail and camera values, edits the
 * mesh, picks in it by ray, and reads and writes its files. Reading goes through a VehicleBody: a
 * stream is parsed into that separate body first, and adoptBody copies it into the members only
 * once the checks have passed. Writing runs the other way, straight from the members through
 * writeAll. Points sit in fixed-capacity arrays, with flags in a parallel array, and triangles
 * refer to them by 16-bit index, so an edit that moves points must also rewrite the groups. The
 * drawing and thumbnail are loaded on demand, and the flags beside them decide whether a file is
 * read or written at all.
 */
#include "vehicle/G3DModelProject.h"

#include "projects/ProjectLists.h"

#include "gfx/PaperCapture.h"
#include "gfx/PictureFiles.h"
#include "gfx/TexturePixels.h"
#include "platform/AtomicFile.h"
#include "platform/BaseFolder.h"
#include "platform/Folders.h"
#include "projects/ProjectFolderName.h"
#include "projects/ProjectStream.h"
#include "projects/TextureRecord.h"
#include "ui/ImageAtlas.h"

#include <algorithm>
#include <cstdlib>
#include <numbers>

namespace {

constexpr const char* kModelAtlas = "Model_RGBA";
constexpr const char* kMetaDataFile = "metaData.mdt";
constexpr const char* kPictureFile = "landscape.png";
constexpr const char* kThumbnailFile = "thumbnail.png";

// Compares without direction, because neighbouring triangles may store a shared edge either way
// round: for a = 4 and b = 7, both (4, 7) and (7, 4) match.
bool hasEdge(std::uint16_t p, std::uint16_t q, int a, int b) {
    return (p == a && q == b) || (p == b && q == a);
}

} // namespace

G3DModelProject::G3DModelProject() : G3DModelProject(ProjectKind::Vehicle) {}

// Even a project with no folder yet gets its arrays at full capacity and one empty group, so
// addVertex and addTriangle work on it at once.
G3DModelProject::G3DModelProject(ProjectKind projectKind) : GProject(projectKind) {
    resetModel();
}

// resetModel leaves the picture, identity and fromTemplate alone, so fromTemplate has to be set
// here. The thumbnail comes last because it is made from the picture just uploaded.
void G3DModelProject::createNew(const std::string& folderName, bool startFromTemplate) {
    setFolder(folderName, true);
    setIdentity(identityFromFolderName(folderName));
    uploadAtlasPicture(picture, kModelAtlas);
    pictureLoaded = true;
    resetModel();
    fromTemplate = startFromTemplate;
    copyPictureToThumbnail();
}

// Nothing is decoded here except the metadata: clearing pictureLoaded and thumbnailSide makes
// loadPicture and ensureThumbnailLoaded read this folder's files when they are next called. The
// identity comes from the folder name and survives the read, since adoptStream puts it back.
void G3DModelProject::openExisting(const std::string& folderName, bool inProjectsFolder) {
    setFolder(folderName, inProjectsFolder);
    setIdentity(identityFromFolderName(folderName));
    pictureLoaded = false;
    thumbnailSide = 0;
    thumbnailOnDisk = false;
    fromTemplate = false;
    resetModel();
    // A file that cannot be read leaves the empty model: the folder still lists, with its
    // thumbnail, and the child can start the model again. What was found decides what a save
    // may do to the file.
    const std::filesystem::path file = fileInFolder(kMetaDataFile);
    ProjectStream stream;
    const bool read = stream.readFile(file) && readMetaData(stream);
    dataFile.noteRead(file, stream, read);
}

// Gives the mesh, cameras and vehicle settings their starting values. The capacity is set before
// the arrays that are sized by it, and group 0 must exist because addTriangle refuses a group that
// is not there. Picture, thumbnail, identity and fromTemplate are not touched; callers handle
// those.
void G3DModelProject::resetModel() {
    positionCount = 0;
    vertexCount = 0;
    vertexCapacity = kMaxVertices;
    vertices = VertexArray(static_cast<std::size_t>(vertexCapacity));
    vertexFlags = FlagArray(static_cast<std::size_t>(vertexCapacity));
    triangleGroups.clear();
    triangleGroups.push_back(std::make_unique<TriangleGroup>());
    cameraMode = ModelCameraMode::turntable;
    eye = {0.5f, 0.65f, 0.8f};
    target = {};
    yaw = 1.0f;
    pitch = 0.1f;
    distance = 2.0f;
    turntableEye = {};
    turntableCentre = {};
    // Starts the turntable at a random angle: a rand() of 32767 gives one full turn, 2 pi, and
    // half of that about pi.
    turntableAngle = static_cast<float>(std::rand()) * 2.0f * std::numbers::pi_v<float> / 32767.0f;
    turntableElevation = 0.2f;
    turntableRadius = 2.2f;
    turntableSpeed = 1.0f;
    yawVelocity = 0.0f;
    yawMaxRate = 1.5f;
    yawDamping = 6.0f;
    yawAcceleration = 20.0f;
    pitchVelocity = 0.0f;
    pitchMaxRate = 2.0f;
    pitchDamping = 6.0f;
    pitchAcceleration = 20.0f;
    savedTarget = {};
    modelSize = 0.1f;
    isVehicle = true;
    reverseDirection = false;
    centre = {};
    attachmentSlots.fill(AttachmentSlot{});
    raceScale = 0.1f;
    templateCorners = VehicleBody::kDefaultCorners;
}

// The flag records that a load was tried, not that it worked, so a missing file is not read again
// on each call. openExisting clears it.
void G3DModelProject::loadPicture() {
    if (pictureLoaded) {
        return;
    }
    picture.loadFromFile(fileInFolder(kPictureFile).string());
    pictureLoaded = true;
}

// Loads only when a larger size is asked for than was loaded before. A side of 0 counts as 1, and
// one above kThumbnailSide is cut to it; a side of 100 rounds up to 128 if that limit allows.
void G3DModelProject::ensureThumbnailLoaded(int side) {
    const int wanted = nextPowerOfTwo(std::clamp(side, 1, GLTexture::kThumbnailSide));
    if (thumbnailSide >= wanted) {
        return;
    }
    // A file that cannot be read is not tried again at this size. The card's copy is all a
    // tile needs: the file already holds what the pixel copy would, so none is kept.
    if (thumbnail.loadFromFile(fileInFolder(kThumbnailFile).string(), wanted)) {
        // Given back, not only emptied: `= {}` would keep the copy's room.
        thumbnail.pixels = std::vector<std::uint8_t>();
        // With the pixel copy gone there is nothing left to write, so this flag lets saveThumbnail
        // report success without touching the file.
        thumbnailOnDisk = true;
        ++thumbnailVersion;
    }
    thumbnailSide = wanted;
}

// Does nothing when the picture has no pixel copy. Setting thumbnailSide to the largest size stops
// ensureThumbnailLoaded from replacing the new thumbnail with the older file, and clearing
// thumbnailOnDisk makes the next saveThumbnail write it.
void G3DModelProject::copyPictureToThumbnail() {
    if (hasPixelCopy(picture)) {
        GLTexture::makeThumbnail(picture, thumbnail, picture.width, picture.height);
        thumbnailSide = GLTexture::kThumbnailSide;
        thumbnailOnDisk = false;
        ++thumbnailVersion;
    }
}

bool G3DModelProject::saveThumbnail() {
    if (thumbnailOnDisk) {
        return true;
    }
    return mayWriteFiles() && savePixelCopy(thumbnail, fileInFolder(kThumbnailFile));
}

bool G3DModelProject::savePicture() {
    return mayWriteFiles() && savePixelCopy(picture, fileInFolder(kPictureFile));
}

// prepareToWrite has to come first: when it returns false, writeStream is not called and the file
// stays as it is.
bool G3DModelProject::saveMetaData() {
    const std::filesystem::path file = fileInFolder(kMetaDataFile);
    return dataFile.prepareToWrite(file) && writeStream(file, StreamForm::metaDataFile);
}

// Takes three kinds of input: a metadata file, a picture with a project packed into its pixels, or
// a plain drawing. The packed form is tested before the plain one, because it too decodes as an
// ordinary picture. A plain drawing replaces only the picture and leaves the mesh as it was.
bool G3DModelProject::loadFromFile(const std::filesystem::path& path, FileMode mode,
                                   const PaperRequest& paper) {
    if (mode == FileMode::metaDataFile) {
        ProjectStream stream;
        return stream.readFile(path) && readMetaData(stream);
    }
    // Emptied before decoding, so that neither a failed load nor a packed project leaves the
    // capture of an earlier drawing behind.
    paperCapture = {};
    DecodeResult decoded = decodePicture(path.string());
    if (!decoded.picture) {
        return false;
    }
    DecodedPicture& file = *decoded.picture;
    if (ProjectStream::isPackedPicture(file)) {
        VehicleBody body;
        TextureRecord drawing;
        if (!parseProjectPicture(file, body, drawing)) {
            return false;
        }
        adoptStream(body, drawing);
        pictureLoaded = true;
        return true;
    }
    // A plain drawing; its rows come bottom-up from the decoder.
    paperCapture = capturePaper(file, paper);
    // An 8-bit picture gives its grey to all three colours.
    const std::vector<std::uint8_t> rgba =
        file.bytesPerPixel == 4 ? std::vector<std::uint8_t>() : greyToRgba(file);
    // The rgba vector is filled only when the file does not have 4 bytes a pixel; otherwise the
    // decoded pixels are passed on without a copy.
    picture.upload(file.width, file.height, 4,
                   file.bytesPerPixel == 4 ? file.pixels.data() : rgba.data(), true, true, true,
                   false);
    pictureLoaded = true;
    return true;
}

// The body starts from the current values, so a field the reader does not set keeps the project's
// own value instead of a default. One such value is target, which writeModel does not store.
bool G3DModelProject::readMetaData(ProjectStream& stream) {
    VehicleBody body = currentBody();
    TextureRecord size;
    // The picture record is the last check; nothing changes unless it passes.
    if (!readVehicleBody(stream, body) || !readTextureRecord(stream, false, 0, false, size)) {
        return false;
    }
    adoptStream(body, size);
    return true;
}

// Changes only the two output arguments, which may be partly filled when it returns false, so use
// them only on true. The pixel format is checked before the stream is opened, because the row size
// assumes 4 bytes a pixel: a picture 640 wide has rows of 2560 bytes, the same width times 4 that
// writeStream uses when packing.
bool G3DModelProject::parseProjectPicture(const DecodedPicture& file, VehicleBody& body,
                                          TextureRecord& drawing) const {
    const int rowBytes = file.width * 4;
    ProjectStream stream;
    body = currentBody();
    return file.bytesPerPixel == 4 && file.width > 0 &&
           stream.open(file.pixels.data(), file.pixels.size(), rowBytes) &&
           readVehicleBody(stream, body) &&
           readTextureRecord(stream, true, rowBytes, false, drawing);
}

// The stream carries the identity of the vehicle it was written from, and adoptBody takes it over.
// Saving and restoring this project's own identity keeps a loaded copy from passing for the
// original.
void G3DModelProject::adoptStream(VehicleBody& body, TextureRecord& drawing) {
    const ProjectIdentity own = identity();
    adoptBody(body);
    setIdentity(own);
    applyTextureRecord(drawing, picture);
}

// Runs once to count and once to write, so it must make the same calls both times and change
// nothing in between. The model comes before the picture record because the readers expect that
// order.
void G3DModelProject::writeAll(ProjectStream& stream, bool withPixels) {
    stream.writeHeader();
    writeModel(stream);
    picture.writeRecord(stream, withPixels, false, false);
}

// The first pass only measures; beginWriting then starts the real output, which the second pass
// fills. A project picture needs the drawing's pixels and is refused without them, while the
// metadata form stores the picture record without pixels and can be written at any time. Nothing
// reaches the disk unless the stream is still ok after the second pass.
bool G3DModelProject::writeStream(const std::filesystem::path& path, StreamForm form) {
    const bool withPixels = form == StreamForm::projectPicture;
    if (withPixels && !hasPixelCopy(picture)) {
        return false;
    }
    ProjectStream stream;
    stream.beginCounting();
    writeAll(stream, withPixels);
    if (!withPixels) {
        stream.beginWriting();
        writeAll(stream, withPixels);
        return stream.ok() && writeFileAtomically(path, stream.buffer());
    }
    stream.beginWriting(picture.width * 4, picture.height);
    writeAll(stream, withPixels);
    return stream.ok() && stream.savePackedPicture(path);
}

// The order and width of these values are the file format, so a change here needs the same change
// in the reader. Positions are counted by positionCount and flags by vertexCount, which addVertex
// keeps equal. A model of 4 points and 2 triangles in one group writes 12 floats, 4 flag bytes and
// 6 indices.
void G3DModelProject::writeModel(ProjectStream& stream) const {
    stream.writeInt32(vertexCapacity);
    stream.writeInt32(vertexCount);
    stream.writeInt32(positionCount);
    for (int i = 0; i < positionCount; ++i) {
        stream.writeFloat(vertices[static_cast<std::size_t>(i)].x);
        stream.writeFloat(vertices[static_cast<std::size_t>(i)].y);
        stream.writeFloat(vertices[static_cast<std::size_t>(i)].z);
    }
    // The whole flag byte is written, so the selected and highlighted bits go into the file along
    // with the in-use bit.
    for (int i = 0; i < vertexCount; ++i) {
        stream.writeUInt8(vertexFlags[static_cast<std::size_t>(i)]);
    }
    stream.writeInt32(static_cast<std::int32_t>(triangleGroups.size()));
    for (const std::unique_ptr<TriangleGroup>& group : triangleGroups) {
        stream.writeInt32(group->triangleCapacity);
        stream.writeInt32(group->triangleCount);
        stream.writeInt32(group->writeIndex);
        for (int i = 0; i < group->triangleCount * 3; ++i) {
            stream.writeUInt16(group->indices[static_cast<std::size_t>(i)]);
        }
    }
    for (float value : {savedTarget.x, savedTarget.y, savedTarget.z, distance, yaw, pitch}) {
        stream.writeFloat(value);
    }
    stream.writeBool(isVehicle);
    stream.writeBool(reverseDirection);
    stream.writeFloat(modelSize);
    for (const AttachmentSlot& slot : attachmentSlots) {
        stream.writeInt32(slot.index);
        stream.writeFloat(slot.value);
    }
    stream.writeFloat(raceScale);
    for (std::int32_t part : {year, month, day, number}) {
        stream.writeInt32(part);
    }
    stream.writeBool(fromTemplate);
    for (float corner : templateCorners) {
        stream.writeFloat(corner);
    }
}

// Unlike readMetaData, this takes over the identity found in the stream and reads no picture
// record.
bool G3DModelProject::readModel(ProjectStream& stream) {
    VehicleBody body = currentBody();
    if (!readVehicleBody(stream, body)) {
        return false;
    }
    adoptBody(body);
    return true;
}

VehicleBody G3DModelProject::currentBody() const {
    VehicleBody body;
    body.target = target;
    body.savedTarget = savedTarget;
    body.distance = distance;
    body.yaw = yaw;
    body.pitch = pitch;
    body.isVehicle = isVehicle;
    body.reverseDirection = reverseDirection;
    body.modelSize = modelSize;
    body.attachmentSlots = attachmentSlots;
    body.raceScale = raceScale;
    body.identity = identity();
    body.fromTemplate = fromTemplate;
    body.templateCorners = templateCorners;
    return body;
}

// Replaces the mesh and settings without checking anything: positions and flags must fit in
// vertexCapacity, and each group's indices in three times its capacity. The identity is replaced
// too, so a caller that wants to keep its own must save it first and set it again afterwards.
void G3DModelProject::adoptBody(VehicleBody& body) {
    vertexCapacity = body.vertexCapacity;
    vertexCount = body.vertexCount;
    positionCount = body.positionCount;
    vertices = VertexArray(static_cast<std::size_t>(vertexCapacity));
    std::copy(body.positions.begin(), body.positions.end(), vertices.begin());
    vertexFlags = FlagArray(static_cast<std::size_t>(vertexCapacity));
    std::copy(body.flags.begin(), body.flags.end(), vertexFlags.begin());
    triangleGroups.clear();
    for (const VehicleBody::Group& stored : body.groups) {
        auto group = std::make_unique<TriangleGroup>(stored.triangleCapacity);
        std::copy(stored.indices.begin(), stored.indices.end(), group->indices.begin());
        group->triangleCount = stored.triangleCount;
        // Taken from the triangle count and not from a stored value, so the next added triangle
        // lands directly after the last one.
        group->writeIndex = stored.triangleCount;
        triangleGroups.push_back(std::move(group));
    }
    target = body.target;
    savedTarget = body.savedTarget;
    distance = body.distance;
    yaw = body.yaw;
    pitch = body.pitch;
    isVehicle = body.isVehicle;
    reverseDirection = body.reverseDirection;
    modelSize = body.modelSize;
    attachmentSlots = body.attachmentSlots;
    raceScale = body.raceScale;
    setIdentity(body.identity);
    fromTemplate = body.fromTemplate;
    templateCorners = body.templateCorners;
}

// Loading the picture stands last in the condition because it writes straight into the member; by
// then the metadata has passed its checks. The size record is read only as a check, since the
// picture file brings its own size.
bool G3DModelProject::loadTemplate(int index) {
    if (index < 0 || index >= kTemplateCount) {
        return false;
    }
    const std::filesystem::path folder = dataFolder() / "Projects" / kTemplateFolders[index];
    // Both files are read before either changes the project: a template with a file missing
    // leaves the vehicle as it was.
    ProjectStream stream;
    VehicleBody body = currentBody();
    TextureRecord size;
    if (!stream.readFile(folder / kMetaDataFile) || !readVehicleBody(stream, body) ||
        !readTextureRecord(stream, false, 0, false, size) ||
        !picture.loadFromFile((folder / kPictureFile).string())) {
        return false;
    }
    const ProjectIdentity own = identity();
    adoptBody(body);
    setIdentity(own);
    pictureLoaded = true;
    copyPictureToThumbnail();
    // Must follow adoptBody, which sets this flag from the template's own file.
    fromTemplate = true;
    return true;
}

// With no points the box comes back inside out, min at 10000 and max at -10000, so callers must
// expect that for an empty model. Results are right for coordinates between those two values.
void G3DModelProject::boundingBox(Vec3& min, Vec3& max) const {
    min = {10000.0f, 10000.0f, 10000.0f};
    max = {-10000.0f, -10000.0f, -10000.0f};
    for (int i = 0; i < vertexCount; ++i) {
        const Vec3& v = vertices[static_cast<std::size_t>(i)];
        min = {std::min(min.x, v.x), std::min(min.y, v.y), std::min(min.z, v.z)};
        max = {std::max(max.x, v.x), std::max(max.y, v.y), std::max(max.z, v.z)};
    }
}

// Stores the result in centre as well as returning it. The optional point lets a caller count a
// point that is not in the mesh yet. With no points at all, 1000 and -1000 cancel and the centre
// is the origin; with x running from 1 to 3 its x is 2.
Vec3 G3DModelProject::computeCentre(bool includePoint, Vec3 point) {
    Vec3 min{1000.0f, 1000.0f, 1000.0f};
    Vec3 max{-1000.0f, -1000.0f, -1000.0f};
    const auto widen = [&](const Vec3& v) {
        min = {std::min(min.x, v.x), std::min(min.y, v.y), std::min(min.z, v.z)};
        max = {std::max(max.x, v.x), std::max(max.y, v.y), std::max(max.z, v.z)};
    };
    for (int i = 0; i < vertexCount; ++i) {
        widen(vertices[static_cast<std::size_t>(i)]);
    }
    if (includePoint) {
        widen(point);
    }
    centre = (min + max) * 0.5f;
    return centre;
}

// An index out of range, such as the -1 used for no point, gives a default VertexInfo instead of
// reading past the arrays.
VertexInfo G3DModelProject::vertexInfo(int index) const {
    VertexInfo info;
    if (index < 0 || index >= vertexCount) {
        return info;
    }
    const std::uint8_t flags = vertexFlags[static_cast<std::size_t>(index)];
    info.position = vertices[static_cast<std::size_t>(index)];
    info.inUse = (flags & kInUse) != 0;
    info.selected = (flags & kSelected) != 0;
    info.highlighted = (flags & kHighlighted) != 0;
    return info;
}

// Returns the new index, or -1 with nothing changed when the array is full. It also refuses when
// the two counts differ, because one index must address both the position and its flags. The flags
// are assigned whole, which clears bits left by a point that used the slot before.
int G3DModelProject::addVertex(Vec3 position) {
    if (vertexCount >= vertexCapacity || positionCount != vertexCount) {
        return -1;
    }
    const int index = vertexCount;
    vertices[static_cast<std::size_t>(index)] = position;
    vertexFlags[static_cast<std::size_t>(index)] = kInUse;
    ++positionCount;
    ++vertexCount;
    return index;
}

// All checks come before the write, so false means nothing changed. The index check also keeps the
// 16-bit casts from losing anything. Repeated corners and duplicate triangles are accepted;
// avoiding them is up to the caller.
bool G3DModelProject::addTriangle(int groupIndex, int a, int b, int c) {
    if (groupIndex < 0 || groupIndex >= static_cast<int>(triangleGroups.size())) {
        return false;
    }
    TriangleGroup& group = *triangleGroups[static_cast<std::size_t>(groupIndex)];
    for (int index : {a, b, c}) {
        if (index < 0 || index >= vertexCount) {
            return false;
        }
    }
    if (group.writeIndex >= group.triangleCapacity) {
        return false;
    }
    // writeIndex counts triangles, not indices: at 2, the new corners go to places 6, 7 and 8.
    std::uint16_t* at = &group.indices[static_cast<std::size_t>(group.writeIndex) * 3];
    at[0] = static_cast<std::uint16_t>(a);
    at[1] = static_cast<std::uint16_t>(b);
    at[2] = static_cast<std::uint16_t>(c);
    ++group.writeIndex;
    ++group.triangleCount;
    return true;
}

// Puts a new point on edge a-b and cuts each triangle having that edge in two: one half overwrites
// the triangle, the other is appended to its group. Splitting edge 0-1 of (0, 1, 2) with new point
// 5 gives (0, 5, 2) and (1, 5, 2). If no triangle has the edge, the point is still added and
// returned, belonging to no triangle.
int G3DModelProject::splitEdge(int a, int b, Vec3 position) {
    if (a < 0 || a >= vertexCount || b < 0 || b >= vertexCount) {
        return -1;
    }
    // Every group must have room for the triangles the split adds, or nothing is split.
    for (const std::unique_ptr<TriangleGroup>& group : triangleGroups) {
        int added = 0;
        for (int t = 0; t < group->triangleCount; ++t) {
            const std::uint16_t* tri = &group->indices[static_cast<std::size_t>(t) * 3];
            // A triangle counts once however many of its sides match, just as the if chain below
            // splits it once, so the count equals the number of triangles appended.
            if (hasEdge(tri[0], tri[1], a, b) || hasEdge(tri[1], tri[2], a, b) ||
                hasEdge(tri[2], tri[0], a, b)) {
                ++added;
            }
        }
        if (group->writeIndex + added > group->triangleCapacity) {
            return -1;
        }
    }
    // Added only after the room check, so a refused split leaves no stray point behind.
    const int n = addVertex(position);
    if (n < 0) {
        return -1;
    }
    const auto newIndex = static_cast<std::uint16_t>(n);
    for (const std::unique_ptr<TriangleGroup>& group : triangleGroups) {
        // triangleCount grows inside the loop; the count taken here keeps the loop to the
        // triangles that were there before the split.
        const int existing = group->triangleCount;
        for (int t = 0; t < existing; ++t) {
            std::uint16_t* tri = &group->indices[static_cast<std::size_t>(t) * 3];
            const std::uint16_t p = tri[0];
            const std::uint16_t q = tri[1];
            const std::uint16_t r = tri[2];
            std::array<std::uint16_t, 3> rewritten{};
            std::array<std::uint16_t, 3> appended{};
            if (hasEdge(p, q, a, b)) {
                rewritten = {p, newIndex, r};
                appended = {q, newIndex, r};
            } else if (hasEdge(q, r, a, b)) {
                rewritten = {p, newIndex, q};
                appended = {p, newIndex, r};
            } else if (hasEdge(r, p, a, b)) {
                rewritten = {p, newIndex, q};
                appended = {q, newIndex, r};
            } else {
                continue;
            }
            std::copy(rewritten.begin(), rewritten.end(), tri);
            std::copy(appended.begin(), appended.end(),
                      &group->indices[static_cast<std::size_t>(group->writeIndex) * 3]);
            ++group->writeIndex;
            ++group->triangleCount;
        }
    }
    return n;
}

// Later triangles move down one place, so their order holds but triangle numbers kept from an
// earlier pick no longer fit. The corners stay in the mesh until removeUnusedVertices is called.
void G3DModelProject::removeTriangle(int groupIndex, int index) {
    if (groupIndex < 0 || groupIndex >= static_cast<int>(triangleGroups.size())) {
        return;
    }
    TriangleGroup& group = *triangleGroups[static_cast<std::size_t>(groupIndex)];
    if (index < 0 || index >= group.triangleCount) {
        return;
    }
    const auto from = group.indices.begin() + static_cast<std::ptrdiff_t>(index + 1) * 3;
    // Removing triangle 1 of 4 copies places 6 to 11 onto 3 to 8. The ranges overlap, which
    // std::copy allows here because the target starts before the source.
    std::copy(from, group.indices.begin() + static_cast<std::ptrdiff_t>(group.triangleCount) * 3,
              from - 3);
    --group.triangleCount;
    --group.writeIndex;
}

// Marks the points that triangles use, closes the gaps, then renumbers the triangles. With points
// 0 to 3 and one triangle (0, 2, 3), point 1 goes and the triangle becomes (0, 1, 2). Any point
// index held outside the mesh may be wrong afterwards and must be dropped or looked up again.
void G3DModelProject::removeUnusedVertices() {
    // Points kept by an earlier call still carry the mark, so it has to be cleared before marking
    // again.
    for (int i = 0; i < vertexCount; ++i) {
        vertexFlags[static_cast<std::size_t>(i)] &= static_cast<std::uint8_t>(~kMarked);
    }
    for (const std::unique_ptr<TriangleGroup>& group : triangleGroups) {
        for (int i = 0; i < group->triangleCount * 3; ++i) {
            vertexFlags[group->indices[static_cast<std::size_t>(i)]] |= kMarked;
        }
    }
    // This value only fills the entries of dropped points. The renumbering looks up marked points
    // alone, so it does not matter that 65535 can also be a real index.
    constexpr std::uint16_t removed = 0xFFFF;
    std::vector<std::uint16_t> remap(static_cast<std::size_t>(vertexCount), removed);
    int kept = 0;
    for (int i = 0; i < vertexCount; ++i) {
        if ((vertexFlags[static_cast<std::size_t>(i)] & kMarked) == 0) {
            continue;
        }
        // Moving in place works because kept is never greater than i, so no point still to be
        // visited is overwritten.
        vertices[static_cast<std::size_t>(kept)] = vertices[static_cast<std::size_t>(i)];
        vertexFlags[static_cast<std::size_t>(kept)] = vertexFlags[static_cast<std::size_t>(i)];
        remap[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(kept);
        ++kept;
    }
    positionCount = kept;
    vertexCount = kept;
    for (const std::unique_ptr<TriangleGroup>& group : triangleGroups) {
        for (int i = 0; i < group->triangleCount * 3; ++i) {
            std::uint16_t& index = group->indices[static_cast<std::size_t>(i)];
            index = remap[index];
        }
    }
}

// Replaces the highlight instead of adding to it: a point highlighted but not selected loses its
// highlight, and the other bits stay.
void G3DModelProject::copySelectionToHighlight() {
    for (int i = 0; i < vertexCount; ++i) {
        std::uint8_t& flags = vertexFlags[static_cast<std::size_t>(i)];
        flags = static_cast<std::uint8_t>((flags & ~kHighlighted) |
                                          ((flags & kSelected) != 0 ? kHighlighted : 0));
    }
}

// Returns the nearest hit in front of the origin; of two at equal distance, the first found wins.
// With mirror set, each triangle is also tested with z negated. A hit there reports the stored
// triangle's numbers, so they can go to removeTriangle, but its point lies on the mirrored side.
// Distances are in multiples of direction, which need not have length 1.
TrianglePick G3DModelProject::pickTriangle(Vec3 origin, Vec3 direction, bool mirror) const {
    TrianglePick pick;
    float nearest = 0.0f;
    for (int g = 0; g < static_cast<int>(triangleGroups.size()); ++g) {
        const TriangleGroup& group = *triangleGroups[static_cast<std::size_t>(g)];
        for (int t = 0; t < group.triangleCount; ++t) {
            const std::uint16_t* tri = &group.indices[static_cast<std::size_t>(t) * 3];
            Vec3 corners[3] = {vertices[tri[0]], vertices[tri[1]], vertices[tri[2]]};
            for (int side = 0; side < (mirror ? 2 : 1); ++side) {
                if (side == 1) {
                    for (Vec3& corner : corners) {
                        corner.z = -corner.z;
                    }
                }
                float hitT = 0.0f;
                float u = 0.0f;
                float v = 0.0f;
                if (rayTriangle(origin, direction, corners[0], corners[1], corners[2], hitT, u,
                                v) &&
                    hitT > 0.0f && (!pick.hit || hitT < nearest)) {
                    pick.hit = true;
                    pick.group = g;
                    pick.triangle = t;
                    nearest = hitT;
                }
            }
        }
    }
    if (pick.hit) {
        pick.point = origin + direction * nearest;
    }
    return pick;
}

// The list can be empty only after adopting a body without groups, since resetModel always makes
// one.
int G3DModelProject::firstGroupTriangles() const {
    return triangleGroups.empty() ? 0 : triangleGroups.front()->triangleCount;
}

namespace {

// The turntable under the mouse and at rest: speed (radians per second) and distance.
constexpr float kHoveredTurnSpeed = 1.8f;
constexpr float kHoveredDistance = 2.6f;
constexpr float kRestingTurnSpeed = 1.0f;
constexpr float kRestingDistance = 2.65f;

} // namespace

// Drawing changes the project: it switches cameraMode to the turntable and overwrites centre
// through computeCentre, so a page using another camera mode has to set it again. A rectangle of
// 150 by 100 asks for a thumbnail side of 300.
void G3DModelProject::drawPreview(float elapsed, const ViewportRect& rect) {
    // As sharp as the rectangle's window pixels (two per logical unit) need.
    ensureThumbnailLoaded(2 * std::max(rect.right - rect.left, rect.bottom - rect.top));
    cameraMode = ModelCameraMode::turntable;
    // The turntable circles the middle of the model as it is now.
    turntableCentre = computeCentre(false, {});
    view.updateOrbit(elapsed, false, false, false, false, false);
    view.drawPreview(rect.left, rect.top, rect.right, rect.bottom);
}

// Until the first call the turntable keeps resetModel's distance of 2.2, which is neither of the
// two used here.
void G3DModelProject::setPreviewHovered(bool hovered) {
    turntableSpeed = hovered ? kHoveredTurnSpeed : kRestingTurnSpeed;
    turntableRadius = hovered ? kHoveredDistance : kRestingDistance;
}

bool G3DModelProject::advanceFlight(float elapsed) {
    return view.stepTransition(elapsed);
}

// The thumbnail's result is kept in a variable so that a failure there does not stop the picture
// from being saved; the answer is true only if both succeed.
bool G3DModelProject::savePictures() {
    const bool thumbnailSaved = saveThumbnail();
    return savePicture() && thumbnailSaved;
}

// The cast relies on the list for ProjectKind::Vehicle holding only G3DModelProject objects. A
// null result stays null through it.
G3DModelProject* findVehicle(const ProjectLists& lists, const ProjectIdentity& id, int* index) {
    return static_cast<G3DModelProject*>(lists.findProject(ProjectKind::Vehicle, id, index));
}
