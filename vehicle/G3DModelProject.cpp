#include "vehicle/G3DModelProject.h"

#include "gfx/PictureFiles.h"
#include "gfx/TexturePixels.h"
#include "platform/AtomicFile.h"
#include "platform/BaseFolder.h"
#include "platform/Folders.h"
#include "projects/ProjectFolderName.h"
#include "track/ProjectStream.h"

#include <algorithm>
#include <cstdlib>
#include <numbers>

namespace {

constexpr const char* kModelAtlas = "Model_RGBA";
constexpr const char* kMetaDataFile = "metaData.mdt";
constexpr const char* kPictureFile = "landscape.png";
constexpr const char* kThumbnailFile = "thumbnail.png";
constexpr std::array<float, 8> kDefaultCorners{-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};

bool hasEdge(std::uint16_t p, std::uint16_t q, int a, int b) {
    return (p == a && q == b) || (p == b && q == a);
}

} // namespace

// Everything the vehicle body carries, read before any of it replaces the project's own.
struct G3DModelProject::ParsedModel {
    std::int32_t vertexCapacity = 0;
    std::int32_t vertexCount = 0;
    std::int32_t positionCount = 0;
    std::vector<Vec3> vertices;
    std::vector<std::uint8_t> vertexFlags;
    std::vector<std::unique_ptr<TriangleGroup>> groups;
    Vec3 target;
    Vec3 savedTarget;
    float distance = 0.0f;
    float yaw = 0.0f;
    float pitch = 0.0f;
    bool isVehicle = true;
    bool reverseDirection = false;
    float modelSize = 0.0f;
    std::array<AttachmentSlot, 8> attachmentSlots;
    float raceScale = 0.0f;
    ProjectIdentity identity;
    bool fromTemplate = false;
    std::array<float, 8> templateCorners{};
};

G3DModelProject::G3DModelProject() : GProject(ProjectKind::Vehicle) {
    resetModel();
}

void G3DModelProject::createNew(const std::string& folderName, bool startFromTemplate) {
    setFolder(folderName, true);
    setIdentity(identityFromFolderName(folderName));
    uploadAtlasPicture(picture, kModelAtlas);
    pictureLoaded = true;
    resetModel();
    fromTemplate = startFromTemplate;
    copyPictureToThumbnail();
}

void G3DModelProject::openExisting(const std::string& folderName, bool inProjectsFolder) {
    setFolder(folderName, inProjectsFolder);
    setIdentity(identityFromFolderName(folderName));
    pictureLoaded = false;
    thumbnail.loadFromFile(fileInFolder(kThumbnailFile).string());
    fromTemplate = false;
    resetModel();
    // A missing or damaged file leaves the empty model: the folder still lists, with its
    // thumbnail, and the child can start the model again.
    loadFromFile(fileInFolder(kMetaDataFile), FileMode::metaDataFile);
}

void G3DModelProject::resetModel() {
    positionCount = 0;
    vertexCount = 0;
    vertexCapacity = kMaxVertices;
    vertices.assign(static_cast<std::size_t>(vertexCapacity), Vec3{});
    vertexFlags.assign(static_cast<std::size_t>(vertexCapacity), 0);
    triangleGroups.clear();
    triangleGroups.push_back(std::make_unique<TriangleGroup>());
    cameraMode = 0;
    eye = {0.5f, 0.65f, 0.8f};
    target = {};
    yaw = 1.0f;
    pitch = 0.1f;
    distance = 2.0f;
    turntableEye = {};
    turntableCentre = {};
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
    templateCorners = kDefaultCorners;
}

void G3DModelProject::loadPicture() {
    if (pictureLoaded) {
        return;
    }
    picture.loadFromFile(fileInFolder(kPictureFile).string());
    pictureLoaded = true;
}

void G3DModelProject::copyPictureToThumbnail() {
    if (hasPixelCopy(picture)) {
        GLTexture::makeThumbnail(picture, thumbnail, picture.width, picture.height);
    }
}

bool G3DModelProject::saveThumbnail() {
    return savePixelCopy(thumbnail, fileInFolder(kThumbnailFile));
}

bool G3DModelProject::savePicture() {
    return savePixelCopy(picture, fileInFolder(kPictureFile));
}

bool G3DModelProject::saveMetaData() {
    return writeStream(fileInFolder(kMetaDataFile), StreamForm::metaDataFile);
}

bool G3DModelProject::loadFromFile(const std::filesystem::path& path, FileMode mode) {
    if (mode == FileMode::metaDataFile) {
        ProjectStream stream;
        return stream.readFile(path) && readMetaData(stream);
    }
    const DecodeResult decoded = decodePicture(path.string());
    if (!decoded.picture) {
        return false;
    }
    const DecodedPicture& file = *decoded.picture;
    if (file.bytesPerPixel == 4 &&
        ProjectStream::beginsWithMagic(file.pixels.data(), file.pixels.size())) {
        ProjectStream stream;
        const int rowBytes = file.width * 4;
        return stream.open(file.pixels.data(), file.pixels.size(), rowBytes) &&
               readStream(stream, true, rowBytes);
    }
    // A plain drawing; its rows come bottom-up from the decoder.
    // An 8-bit picture gives its grey to all three colours.
    const std::vector<std::uint8_t> rgba =
        file.bytesPerPixel == 4 ? std::vector<std::uint8_t>() : greyToRgba(file);
    picture.upload(file.width, file.height, 4,
                   file.bytesPerPixel == 4 ? file.pixels.data() : rgba.data(), true, true, true,
                   false);
    pictureLoaded = true;
    return true;
}

bool G3DModelProject::readStream(ProjectStream& stream, bool withPixels, int packedRowBytes) {
    ParsedModel model;
    if (!parseModel(stream, model)) {
        return false;
    }
    // The picture record is the last check; readRecord changes the picture only when it passes.
    if (!picture.readRecord(stream, withPixels, packedRowBytes, false)) {
        return false;
    }
    const ProjectIdentity own = identity();
    commitModel(model);
    setIdentity(own);
    if (withPixels) {
        pictureLoaded = true;
    }
    return true;
}

void G3DModelProject::writeAll(ProjectStream& stream, bool withPixels) {
    stream.writeHeader();
    writeModel(stream);
    picture.writeRecord(stream, withPixels, false, false);
}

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

void G3DModelProject::writeModel(ProjectStream& stream) const {
    stream.writeInt32(vertexCapacity);
    stream.writeInt32(vertexCount);
    stream.writeInt32(positionCount);
    for (int i = 0; i < positionCount; ++i) {
        stream.writeFloat(vertices[static_cast<std::size_t>(i)].x);
        stream.writeFloat(vertices[static_cast<std::size_t>(i)].y);
        stream.writeFloat(vertices[static_cast<std::size_t>(i)].z);
    }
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

bool G3DModelProject::readModel(ProjectStream& stream) {
    ParsedModel model;
    if (!parseModel(stream, model)) {
        return false;
    }
    commitModel(model);
    return true;
}

bool G3DModelProject::parseModel(ProjectStream& stream, ParsedModel& model) const {
    // Fields older streams lack keep the project's values unless the format says otherwise.
    model.target = target;
    model.savedTarget = savedTarget;
    model.distance = distance;
    model.yaw = yaw;
    model.pitch = pitch;
    model.isVehicle = isVehicle;
    model.reverseDirection = reverseDirection;
    model.attachmentSlots = attachmentSlots;
    model.identity = identity();

    stream.readInt32(model.vertexCapacity);
    stream.readInt32(model.vertexCount);
    stream.readInt32(model.positionCount);
    if (!stream.ok()) {
        return false;
    }
    const std::int32_t capacity = model.vertexCapacity;
    if (capacity < 0 || capacity > kMaxVertices || model.vertexCount < 0 ||
        model.vertexCount > capacity || model.positionCount < 0 || model.positionCount > capacity ||
        static_cast<std::size_t>(model.positionCount) * 12 + model.vertexCount >
            stream.remaining()) {
        return stream.fail();
    }
    model.vertices.assign(static_cast<std::size_t>(capacity), Vec3{});
    model.vertexFlags.assign(static_cast<std::size_t>(capacity), 0);
    for (int i = 0; i < model.positionCount; ++i) {
        Vec3& v = model.vertices[static_cast<std::size_t>(i)];
        stream.readFloat(v.x);
        stream.readFloat(v.y);
        stream.readFloat(v.z);
    }
    for (int i = 0; i < model.vertexCount; ++i) {
        stream.readUInt8(model.vertexFlags[static_cast<std::size_t>(i)]);
    }
    std::int32_t groupCount = 0;
    if (!stream.readInt32(groupCount)) {
        return false;
    }
    if (groupCount < 1 || groupCount > kMaxGroups ||
        static_cast<std::size_t>(groupCount) * 12 > stream.remaining()) {
        return stream.fail();
    }
    for (int g = 0; g < groupCount; ++g) {
        std::int32_t triangleCapacity = 0;
        std::int32_t triangleCount = 0;
        std::int32_t writeIndex = 0;
        stream.readInt32(triangleCapacity);
        stream.readInt32(triangleCount);
        stream.readInt32(writeIndex);
        if (!stream.ok()) {
            return false;
        }
        if (triangleCapacity < 0 || triangleCapacity > kMaxTriangles || triangleCount < 0 ||
            triangleCount > triangleCapacity || writeIndex < 0 || writeIndex > triangleCapacity ||
            static_cast<std::size_t>(triangleCount) * 6 > stream.remaining()) {
            return stream.fail();
        }
        auto group = std::make_unique<TriangleGroup>(triangleCapacity);
        group->triangleCount = triangleCount;
        group->writeIndex = writeIndex;
        for (int i = 0; i < triangleCount * 3; ++i) {
            std::uint16_t& index = group->indices[static_cast<std::size_t>(i)];
            stream.readUInt16(index);
            // Drawing and editing index the vertex arrays with these.
            if (stream.ok() && index >= model.vertexCount) {
                return stream.fail();
            }
        }
        model.groups.push_back(std::move(group));
    }

    const std::int32_t version = stream.version;
    if (version >= 3) {
        stream.readFloat(model.savedTarget.x);
        stream.readFloat(model.savedTarget.y);
        stream.readFloat(model.savedTarget.z);
        stream.readFloat(model.distance);
        model.target = model.savedTarget;
    }
    if (version >= 4) {
        stream.readFloat(model.yaw);
        stream.readFloat(model.pitch);
    }
    if (version >= 5) {
        stream.readBool(model.isVehicle);
        stream.readBool(model.reverseDirection);
    }
    model.modelSize = 0.1f;
    if (version >= 9) {
        stream.readFloat(model.modelSize);
    }
    for (AttachmentSlot& slot : model.attachmentSlots) {
        slot.index = -1;
        if (version >= 11) {
            stream.readInt32(slot.index);
            stream.readFloat(slot.value);
        }
    }
    model.raceScale = 0.1f;
    if (version >= 12) {
        stream.readFloat(model.raceScale);
    }
    if (version >= 13) {
        stream.readInt32(model.identity.year);
        stream.readInt32(model.identity.month);
        stream.readInt32(model.identity.day);
        stream.readInt32(model.identity.number);
    }
    model.fromTemplate = false;
    model.templateCorners = kDefaultCorners;
    if (version >= 14) {
        stream.readBool(model.fromTemplate);
        for (float& corner : model.templateCorners) {
            stream.readFloat(corner);
        }
    }
    return stream.ok();
}

void G3DModelProject::commitModel(ParsedModel& model) {
    vertexCapacity = model.vertexCapacity;
    vertexCount = model.vertexCount;
    positionCount = model.positionCount;
    vertices = std::move(model.vertices);
    vertexFlags = std::move(model.vertexFlags);
    triangleGroups = std::move(model.groups);
    target = model.target;
    savedTarget = model.savedTarget;
    distance = model.distance;
    yaw = model.yaw;
    pitch = model.pitch;
    isVehicle = model.isVehicle;
    reverseDirection = model.reverseDirection;
    modelSize = model.modelSize;
    attachmentSlots = model.attachmentSlots;
    raceScale = model.raceScale;
    setIdentity(model.identity);
    fromTemplate = model.fromTemplate;
    templateCorners = model.templateCorners;
}

bool G3DModelProject::loadTemplate(int index) {
    if (index < 0 || index > 1) {
        return false;
    }
    const std::filesystem::path folder = baseFolder() / "Projects" / kTemplateFolders[index];
    if (!loadFromFile(folder / kMetaDataFile, FileMode::metaDataFile) ||
        !picture.loadFromFile((folder / kPictureFile).string())) {
        return false;
    }
    pictureLoaded = true;
    copyPictureToThumbnail();
    fromTemplate = true;
    const bool saved = saveMetaData();
    const bool pictureSaved = savePicture();
    return saveThumbnail() && saved && pictureSaved;
}

void G3DModelProject::boundingBox(Vec3& min, Vec3& max) const {
    min = {10000.0f, 10000.0f, 10000.0f};
    max = {-10000.0f, -10000.0f, -10000.0f};
    for (int i = 0; i < vertexCount; ++i) {
        const Vec3& v = vertices[static_cast<std::size_t>(i)];
        min = {std::min(min.x, v.x), std::min(min.y, v.y), std::min(min.z, v.z)};
        max = {std::max(max.x, v.x), std::max(max.y, v.y), std::max(max.z, v.z)};
    }
}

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
    std::uint16_t* at = &group.indices[static_cast<std::size_t>(group.writeIndex) * 3];
    at[0] = static_cast<std::uint16_t>(a);
    at[1] = static_cast<std::uint16_t>(b);
    at[2] = static_cast<std::uint16_t>(c);
    ++group.writeIndex;
    ++group.triangleCount;
    return true;
}

int G3DModelProject::splitEdge(int a, int b, Vec3 position) {
    if (a < 0 || a >= vertexCount || b < 0 || b >= vertexCount) {
        return -1;
    }
    // Every group must have room for the triangles the split adds, or nothing is split.
    for (const std::unique_ptr<TriangleGroup>& group : triangleGroups) {
        int added = 0;
        for (int t = 0; t < group->triangleCount; ++t) {
            const std::uint16_t* tri = &group->indices[static_cast<std::size_t>(t) * 3];
            if (hasEdge(tri[0], tri[1], a, b) || hasEdge(tri[1], tri[2], a, b) ||
                hasEdge(tri[2], tri[0], a, b)) {
                ++added;
            }
        }
        if (group->writeIndex + added > group->triangleCapacity) {
            return -1;
        }
    }
    const int n = addVertex(position);
    if (n < 0) {
        return -1;
    }
    const auto newIndex = static_cast<std::uint16_t>(n);
    for (const std::unique_ptr<TriangleGroup>& group : triangleGroups) {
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

void G3DModelProject::removeTriangle(int groupIndex, int index) {
    if (groupIndex < 0 || groupIndex >= static_cast<int>(triangleGroups.size())) {
        return;
    }
    TriangleGroup& group = *triangleGroups[static_cast<std::size_t>(groupIndex)];
    if (index < 0 || index >= group.triangleCount) {
        return;
    }
    const auto from = group.indices.begin() + static_cast<std::ptrdiff_t>(index + 1) * 3;
    std::copy(from, group.indices.begin() + static_cast<std::ptrdiff_t>(group.triangleCount) * 3,
              from - 3);
    --group.triangleCount;
    --group.writeIndex;
}

void G3DModelProject::removeUnusedVertices() {
    for (int i = 0; i < vertexCount; ++i) {
        vertexFlags[static_cast<std::size_t>(i)] &= static_cast<std::uint8_t>(~kMarked);
    }
    for (const std::unique_ptr<TriangleGroup>& group : triangleGroups) {
        for (int i = 0; i < group->triangleCount * 3; ++i) {
            vertexFlags[group->indices[static_cast<std::size_t>(i)]] |= kMarked;
        }
    }
    constexpr std::uint16_t removed = 0xFFFF;
    std::vector<std::uint16_t> remap(static_cast<std::size_t>(vertexCount), removed);
    int kept = 0;
    for (int i = 0; i < vertexCount; ++i) {
        if ((vertexFlags[static_cast<std::size_t>(i)] & kMarked) == 0) {
            continue;
        }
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

void G3DModelProject::copySelectionToHighlight() {
    for (int i = 0; i < vertexCount; ++i) {
        std::uint8_t& flags = vertexFlags[static_cast<std::size_t>(i)];
        flags = static_cast<std::uint8_t>((flags & ~kHighlighted) |
                                          ((flags & kSelected) != 0 ? kHighlighted : 0));
    }
}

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

int G3DModelProject::firstGroupTriangles() const {
    return triangleGroups.empty() ? 0 : triangleGroups.front()->triangleCount;
}

void G3DModelProject::drawPreview(float, int left, int top, int right, int bottom) {
    view.drawPreview(left, top, right, bottom);
}
