/*
 * Holds a race track in memory and moves it between its folder, a packed picture and the screen.
 * Loading parses a stream into a separate TrackBody, and commit takes that over once the checks
 * have passed, so a damaged file does not leave a half-read track. Saving runs one sequence of
 * writes twice, first to count and then to fill the buffer. Buildings refer to vehicles by
 * identity as well as by a borrowed pointer, which relinkBuildings looks up again in the project
 * lists. The rest picks route points under the mouse and drives the home screen's preview.
 */
#include "track/GMapProject.h"

#include "gfx/PaperCapture.h"
#include "gfx/PictureFiles.h"
#include "gfx/TexturePixels.h"
#include "platform/AtomicFile.h"
#include "platform/BaseFolder.h"
#include "platform/Folders.h"
#include "platform/StaleLeftovers.h"
#include "projects/ProjectFolderName.h"
#include "projects/ProjectFolders.h"
#include "projects/ProjectLists.h"
#include "projects/ProjectStream.h"
#include "projects/TextureRecord.h"
#include "track/BuildingBudget.h"
#include "track/LandscapeBrush.h"
#include "track/PackedTrack.h"
#include "ui/ImageAtlas.h"
#include "vehicle/G3DModelProject.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr const char* kHandAtlas = "Hand_RGBA";
constexpr const char* kMainAtlas = "Marrowby_RGBA";
constexpr const char* kMetaDataFile = "metaData.mdt";
constexpr const char* kPictureFile = "landscape.png";
constexpr const char* kThumbnailFile = "landscapeThumbnail.png";
// The strip of the main atlas that holds the road-mask colour ramp.
constexpr int kRampRect[4] = {1, 128, 383, 511};
// Stored sizes, held against the bytes left in a stream before a count read from it is trusted for
// a loop. Four 4-byte identity parts and seven 4-byte floats make 16 + 28 = 44; a one-byte bool
// and three floats make 13. They have to change together with writeBody and readBody.
constexpr std::size_t kBuildingBytes = 44;      // identity and seven floats
constexpr std::size_t kRoutePointBytes = 13;    // a bool and three floats
constexpr std::size_t kPictureRecordBytes = 12; // width, height and first row

// The pointer is borrowed from the atlas, and is null when no atlas of that name is found.
GLTexture* mainAtlasTexture() {
    ImageAtlas* atlas = findAtlas(kMainAtlas);
    return atlas != nullptr ? atlas->texture.get() : nullptr;
}

} // namespace

GMapProject::GMapProject(ProjectLists* lists)
    : GProject(ProjectKind::RaceTrack), projectLists(lists) {
    for (VehicleState& state : vehicleStates) {
        state.track = this;
    }
    // atlasTexture is still null here, so the road mask gets its ramp only when openExisting or
    // createNew looks the atlas up and runs setDefaults again.
    setDefaults();
}

// Defaults come first and the data file is laid over them, so whatever the file does not supply
// already has a usable value. The full picture is not read here; pictureLoaded is cleared so that
// ensurePictureLoaded fetches it on demand.
void GMapProject::openExisting(const std::string& folderName, bool inProjectsFolder) {
    setFolder(folderName, inProjectsFolder);
    setIdentity(identityFromFolderName(folderName));
    atlasTexture = mainAtlasTexture();
    thumbnail.loadFromFile(fileInFolder(kThumbnailFile).string());
    pictureLoaded = false;
    setDefaults();
    // A file that cannot be read leaves the defaults of a new track: the folder still lists
    // with its thumbnail and picture. What was found decides what a save may do to the file.
    const std::filesystem::path file = fileInFolder(kMetaDataFile);
    ProjectStream stream;
    // True only when the file was read and its whole content passed; readMetaData commits nothing
    // otherwise. The outcome goes to dataFile, which save asks before it writes over the same
    // file.
    const bool read = stream.readFile(file) && readMetaData(stream);
    dataFile.noteRead(file, stream, read);
    // ensurePictureLoaded looks at this later to decide whether the grids' source rectangles can
    // stand or must be taken from the picture itself.
    pictureSizeRead = read;
    recomputeLandscapeTexCoords();
}

// The order matters: setDefaults lays the grids over picture.width and picture.height, hands
// atlasTexture to the road mask and copies repeatingTile into its wrap flag, so these three have
// to be in place before it runs.
void GMapProject::createNew(const std::string& folderName) {
    setFolder(folderName, true);
    setIdentity(identityFromFolderName(folderName));
    atlasTexture = mainAtlasTexture();
    uploadAtlasPicture(picture, kHandAtlas);
    pictureLoaded = true;
    repeatingTile = false;
    setDefaults();
    GLTexture::makeThumbnail(picture, thumbnail, picture.width, picture.height);
}

// Leaves repeatingTile, the picture and the atlas pointer as they are and builds on them, so a
// caller sets those first. The height grids cover the whole of the current picture, whatever its
// size is at that moment.
void GMapProject::setDefaults() {
    viewMode = TrackViewMode::preview;
    route.assign(routeCount, RoutePoint{});
    // Has to follow the assignment of the route, because it writes the selected flag into the
    // entries themselves.
    setSelectedRoutePoint(0);
    lapCount = 3;
    buildings.clear();
    buildings.reserve(maxBuildings);
    for (VehicleState& state : vehicleStates) {
        // Assigning a fresh state also wipes its pointer back to the track, which is therefore set
        // again straight after.
        state = VehicleState{};
        state.track = this;
    }
    onePlayer = true;
    hasRecord = false;
    recordLapTime = 0.0f;
    buildingMinHeight = -0.1f;
    buildingMaxHeight = 0.6f;
    buildingMinScale = 0.03f;
    heightsSingle.wrap = false;
    heightsRepeating.wrap = true;
    roadMask.wrap = repeatingTile;
    for (GHeightGrid* grid : {&heightsSingle, &heightsRepeating}) {
        grid->setup(&picture, 0, 0, picture.width, picture.height, kHeightsMin, kHeightsMax);
    }
    roadMask.setup(atlasTexture, kRampRect[0], kRampRect[1], kRampRect[2], kRampRect[3], kMaskMin,
                   kMaskMax);
    camera.reset();
    landscape.reset();
}

void GMapProject::recomputeLandscapeTexCoords() {
    heightsRepeating.computeTexCoords();
    heightsSingle.computeTexCoords();
}

// createNew, placePicture and unpack set pictureLoaded themselves, so this call does not replace a
// picture that is newer than the one in the folder.
void GMapProject::ensurePictureLoaded() {
    if (pictureLoaded) {
        return;
    }
    picture.loadFromFile(fileInFolder(kPictureFile).string());
    // Without a data file that could be read, nothing said how large the picture is: the
    // landscape shows the whole of it.
    if (!pictureSizeRead) {
        // Both height grids are adjusted, not just the active one, because either may become
        // active when repeatingTile changes.
        for (GHeightGrid* grid : {&heightsSingle, &heightsRepeating}) {
            grid->setSourceRect(picture.width, picture.height);
        }
    }
    recomputeLandscapeTexCoords();
    pictureLoaded = true;
}

// The order of these writes is the file format: readBody has to take the same fields in the same
// order. It runs once for counting and once for writing, so it must produce the same number of
// bytes both times; being const helps to keep that so.
void GMapProject::writeBody(ProjectStream& stream) const {
    stream.writeBool(repeatingTile);
    heightsRepeating.write(stream);
    heightsSingle.write(stream);
    roadMask.write(stream);
    // Only vehicle A's top speed is written here, ahead of both vehicles' settings; readBody
    // expects it in this place from version 2 on.
    stream.writeFloat(vehicleStates[0].topSpeed);
    vehicleStates[0].writeSettings(stream);
    vehicleStates[1].writeSettings(stream);
    stream.writeBool(onePlayer);
    stream.writeInt32(buildingCount());
    for (const std::unique_ptr<Building>& building : buildings) {
        for (std::int32_t part : {building->modelId.year, building->modelId.month,
                                  building->modelId.day, building->modelId.number}) {
            stream.writeInt32(part);
        }
        for (float value : {building->x, building->y, building->z, building->bearing,
                            building->pitch, building->twist, building->scale}) {
            stream.writeFloat(value);
        }
    }
    stream.writeBool(hasRecord);
    stream.writeFloat(recordLapTime);
    // Writes the constant but then loops over the vector, so route must hold exactly routeCount
    // entries. setDefaults and readBody both size it that way.
    stream.writeInt32(routeCount);
    for (const RoutePoint& point : route) {
        stream.writeBool(point.active);
        stream.writeFloat(point.x);
        stream.writeFloat(point.z);
        stream.writeFloat(point.radius);
    }
}

// Fills only the given body and leaves the track alone. Results of most single reads are not
// tested on the spot; the stream's ok() at the end answers for them. Fields that an older version
// lacks keep what the body started with, except the record, which is cleared.
bool GMapProject::readBody(ProjectStream& stream, TrackBody& fields) const {
    const std::int32_t version = stream.version;
    stream.readBool(fields.repeatingTile);
    if (!stream.ok() || !fields.heightsRepeating.read(stream) ||
        !fields.heightsSingle.read(stream) || !fields.roadMask.read(stream)) {
        return false;
    }
    // Each version test marks the first version that stores the field. A version 7 stream, for
    // example, has the top speed, both vehicles' settings and onePlayer, but goes on to the route
    // without buildings or a lap record.
    if (version >= 2) {
        stream.readFloat(fields.vehicleStates[0].topSpeed);
    }
    if (version >= 6 && (!fields.vehicleStates[0].readSettings(stream) ||
                         !fields.vehicleStates[1].readSettings(stream))) {
        return false;
    }
    if (version >= 7) {
        stream.readBool(fields.onePlayer);
    }
    if (version >= 8) {
        std::int32_t count = 0;
        if (!stream.readInt32(count)) {
            return false;
        }
        // The negative test must come before the cast, which would turn -1 into a huge unsigned
        // number. With 100 bytes left, a count of 2 passes (88 bytes) and a count of 3 is refused
        // (132 bytes), before any building is made.
        if (count < 0 || count > maxBuildings ||
            static_cast<std::size_t>(count) * kBuildingBytes > stream.remaining()) {
            return stream.fail();
        }
        // Tells a stream that stores an empty list from one too old to store a list at all. commit
        // replaces the track's buildings only in the first case.
        fields.buildingsRead = true;
        fields.buildings.reserve(maxBuildings);
        for (int i = 0; i < count; ++i) {
            auto building = std::make_unique<Building>();
            stream.readInt32(building->modelId.year);
            stream.readInt32(building->modelId.month);
            stream.readInt32(building->modelId.day);
            stream.readInt32(building->modelId.number);
            for (float* value : {&building->x, &building->y, &building->z, &building->bearing,
                                 &building->pitch, &building->twist, &building->scale}) {
                stream.readFloat(*value);
            }
            fields.buildings.push_back(std::move(building));
        }
    }
    if (version >= 10) {
        stream.readBool(fields.hasRecord);
        stream.readFloat(fields.recordLapTime);
    } else {
        fields.hasRecord = false;
        fields.recordLapTime = 0.0f;
    }
    std::int32_t entries = 0;
    if (!stream.readInt32(entries)) {
        return false;
    }
    // There is no fixed upper limit, only the bytes that remain: 15 entries are accepted when at
    // least 15 * 13 = 195 bytes are left.
    if (entries < 0 || static_cast<std::size_t>(entries) * kRoutePointBytes > stream.remaining()) {
        return stream.fail();
    }
    // Every screen and the race address exactly routeCount entries: further stored entries are
    // passed over and missing ones keep the defaults.
    fields.route.assign(routeCount, RoutePoint{});
    for (int i = 0; i < entries; ++i) {
        RoutePoint point;
        stream.readBool(point.active);
        stream.readFloat(point.x);
        stream.readFloat(point.z);
        stream.readFloat(point.radius);
        // Surplus entries are still read in full, because the data after the route starts behind
        // the last of them. Of 15 stored entries, 0 to 10 are kept and 11 to 14 are dropped.
        if (i < routeCount) {
            fields.route[static_cast<std::size_t>(i)] = point;
        }
    }
    return stream.ok();
}

// Has no way to fail, so callers run it only after their checks. Grids, buildings and route are
// moved out, and the body should not be used for them afterwards.
void GMapProject::commit(TrackBody& fields) {
    repeatingTile = fields.repeatingTile;
    heightsRepeating = std::move(fields.heightsRepeating);
    heightsSingle = std::move(fields.heightsSingle);
    roadMask = std::move(fields.roadMask);
    vehicleStates = fields.vehicleStates;
    onePlayer = fields.onePlayer;
    if (fields.buildingsRead) {
        buildings = std::move(fields.buildings);
    }
    hasRecord = fields.hasRecord;
    recordLapTime = fields.recordLapTime;
    route = std::move(fields.route);
    // The new route entries carry their own selected flags; this brings them back in line with the
    // selection the editor had before loading.
    setSelectedRoutePoint(selectedRoutePoint);
}

// The counting pass and the writing pass must make identical calls, since the first settles how
// much the second will write. The picture's record comes last, where readMetaData looks for it.
bool GMapProject::save() {
    ProjectStream stream;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) {
            stream.beginCounting();
        } else {
            stream.beginWriting();
        }
        stream.writeHeader();
        writeBody(stream);
        picture.writeRecord(stream, false, false, false);
    }
    const std::filesystem::path file = fileInFolder(kMetaDataFile);
    // The tests run left to right: a failed stream does not reach the disk, and prepareToWrite can
    // still refuse before the file is replaced.
    return stream.ok() && dataFile.prepareToWrite(file) &&
           writeFileAtomically(file, stream.buffer());
}

bool GMapProject::savePicture() {
    return mayWriteFiles() && savePixelCopy(picture, fileInFolder(kPictureFile));
}

bool GMapProject::saveThumbnail() {
    return mayWriteFiles() && savePixelCopy(thumbnail, fileInFolder(kThumbnailFile));
}

bool GMapProject::refreshFromPicture() {
    if (!readBackPixels(picture) || !hasPixelCopy(picture)) {
        return false;
    }
    // Made from the pixel copy that was just read back, so it shows the latest painting; the
    // upload then brings the card's thumbnail to the same state.
    makeThumbnailPixels(picture, thumbnail, picture.width, picture.height);
    thumbnail.uploadPixels(thumbnail.pixels.data());
    return true;
}

bool GMapProject::loadStream(const std::filesystem::path& path, bool fromMetaData) {
    if (fromMetaData) {
        ProjectStream stream;
        return stream.readFile(path) && readMetaData(stream);
    }
    const bool loaded = loadPictureFile(path) == PictureProblem::None;
    // A plain picture leaves its pixels waiting for the card. Callers that want to write files in
    // between use loadPictureFile directly and choose this moment themselves.
    uploadPicture();
    return loaded;
}

// Packed pictures are recognised first; anything else that decodes is taken as a drawing. For a
// packed one, parsing and the drawing budget come before unpack, because those two steps change
// nothing while unpack creates folders and replaces the track.
PictureProblem GMapProject::loadPictureFile(const std::filesystem::path& path,
                                            const PaperRequest& paper) {
    // Cleared at the start so that a failed load or a packed track does not show the result of an
    // earlier drawing.
    paperCapture = {};
    DecodeResult decoded = decodePicture(path.string());
    if (!decoded.picture) {
        return decoded.problem;
    }
    DecodedPicture& file = *decoded.picture;
    if (ProjectStream::isPackedPicture(file)) {
        PackedTrack contents(*this);
        if (!parsePackedPicture(file, contents)) {
            return PictureProblem::DamagedProject;
        }
        if (!fitsBuildingBudget(packedBuildingCost(contents))) {
            return PictureProblem::TooCostlyToDraw;
        }
        return unpack(contents) ? PictureProblem::None : PictureProblem::ProjectNotUnpacked;
    }
    // Has to come before placePicture, which moves the decoded pixels away.
    paperCapture = capturePaper(file, paper);
    return placePicture(std::move(file)) ? PictureProblem::None : PictureProblem::TooLarge;
}

bool GMapProject::readMetaData(ProjectStream& stream) {
    TrackBody fields(*this);
    // The picture record comes last and changes the picture's size only when it passes.
    if (!readBody(stream, fields) || !picture.readRecord(stream, false, 0, false)) {
        return false;
    }
    // Reached only when both the body and the picture record have passed, so the track changes as
    // a whole or not at all.
    commit(fields);
    return true;
}

bool GMapProject::placePicture(DecodedPicture&& decoded) {
    const int w = decoded.width;
    const int h = decoded.height;
    // The longer side decides the square. A 600 x 400 picture gives 1024, with margins of (1024 -
    // 600) / 2 = 212 at the sides and (1024 - 400) / 2 = 312 above and below. The 1 keeps the
    // argument positive for an empty picture, which the next test then refuses.
    const int side = nextPowerOfTwo(std::max({w, h, 1}));
    if (w <= 0 || h <= 0 || side > kMaxTextureSide) {
        return false;
    }
    // Centred; the decoder's bottom-up rows turned top-down.
    std::vector<std::uint8_t> square =
        layOutAsTexture(std::move(decoded), side, side, (side - w) / 2, (side - h) / 2);
    if (square.empty()) {
        return false;
    }
    // Nothing in the track has been touched up to here, so each earlier return leaves the old
    // picture in place.
    adoptPixels(picture, side, side, std::move(square));
    pictureUploadPending = true;
    for (GHeightGrid* grid : {&heightsSingle, &heightsRepeating}) {
        // The square may differ in size from the previous picture, so the grids get its bounds
        // before their coordinates are computed again.
        grid->setSourceRect(side, side);
    }
    recomputeLandscapeTexCoords();
    pictureLoaded = true;
    return true;
}

void GMapProject::uploadPicture() {
    if (pictureUploadPending) {
        picture.uploadPixels(picture.pixels.data());
        pictureUploadPending = false;
    }
}

// Collects the buildings' models first, then the vehicles chosen for the two players, each once.
// Without project lists the result stays in that order and holds only the buildings' models.
std::vector<G3DModelProject*> GMapProject::vehiclesUsed() const {
    std::vector<G3DModelProject*> used;
    const auto mark = [&used](G3DModelProject* vehicle) {
        if (vehicle != nullptr && std::find(used.begin(), used.end(), vehicle) == used.end()) {
            used.push_back(vehicle);
        }
    };
    for (const std::unique_ptr<Building>& building : buildings) {
        mark(building->model);
    }
    if (projectLists == nullptr) {
        return used;
    }
    for (const VehicleState& state : vehicleStates) {
        if (state.vehicleChosen) {
            mark(findVehicle(*projectLists, state.vehicleId));
        }
    }
    // In the order of the project list.
    std::vector<G3DModelProject*> ordered;
    for (const std::unique_ptr<GProject>& project : projectLists->projects) {
        // The cast is valid because a project passes only when its pointer is already in used,
        // which holds nothing but vehicles.
        if (std::find(used.begin(), used.end(), project.get()) != used.end()) {
            ordered.push_back(static_cast<G3DModelProject*>(project.get()));
        }
    }
    // Vehicles that are used but not listed go to the end instead of being lost. With C, A, X used
    // and A, B, C listed, the result is A, C, X.
    for (G3DModelProject* vehicle : used) {
        if (std::find(ordered.begin(), ordered.end(), vehicle) == ordered.end()) {
            ordered.push_back(vehicle);
        }
    }
    return ordered;
}

// Every vehicle needs its full pixels in memory before anything is written; one missing picture
// ends the export without a file.
bool GMapProject::writePackedPicture(const std::filesystem::path& path) {
    ensurePictureLoaded();
    // Painting changes the picture on the card only.
    readBackPixels(picture);
    const std::vector<G3DModelProject*> vehicles = vehiclesUsed();
    int width =
        std::max(heightsRepeating.sourceRect[2] - heightsRepeating.sourceRect[0], picture.width);
    for (G3DModelProject* vehicle : vehicles) {
        vehicle->loadPicture();
        if (!hasPixelCopy(vehicle->picture)) {
            return false;
        }
        // The packed image is as wide as the widest picture in it. A track of 1024 with vehicles
        // of 512 and 2048 gives 2048 pixels, which is 8192 bytes a row.
        width = std::max(width, vehicle->picture.width);
    }
    if (!hasPixelCopy(picture) || width <= 0 || width > kMaxTextureSide) {
        return false;
    }
    ProjectStream stream;
    // One function serves both passes so that they cannot drift apart. Its order is the one
    // parsePackedPicture reads: vehicle count, track body, then a picture and a model for each
    // vehicle, and the track's picture last.
    const auto writeAll = [&] {
        stream.writeHeader();
        stream.writeInt32(static_cast<std::int32_t>(vehicles.size()));
        writeBody(stream);
        for (G3DModelProject* vehicle : vehicles) {
            vehicle->picture.writeRecord(stream, true, true, false);
            vehicle->writeModel(stream);
        }
        picture.writeRecord(stream, true, true, false);
    };
    stream.beginCounting();
    writeAll();
    const int rowBytes = width * 4;
    // The row count found by the counting pass sizes the buffer for the writing pass, so the width
    // must not change between the two.
    stream.beginWriting(rowBytes, stream.rowCounter);
    writeAll();
    return stream.ok() && stream.savePackedPicture(path);
}

// Reads the layout made by writePackedPicture and puts everything into contents. It stays free of
// side effects so that loadPictureFile can still turn the file down.
bool GMapProject::parsePackedPicture(const DecodedPicture& packed, PackedTrack& contents) const {
    if (packed.bytesPerPixel != 4 || packed.width <= 0) {
        return false;
    }
    // Must equal the row length used when writing; it is recovered from the image's own width, as
    // four bytes a pixel.
    const int rowBytes = packed.width * 4;
    ProjectStream stream;
    if (!stream.open(packed.pixels.data(), packed.pixels.size(), rowBytes)) {
        return false;
    }
    std::int32_t count = 0;
    if (!stream.readInt32(count)) {
        return false;
    }
    // Each vehicle brings at least its picture record.
    if (count < 0 || count > PackedTrack::kMaxVehicles ||
        static_cast<std::size_t>(count) * kPictureRecordBytes > stream.remaining()) {
        return stream.fail();
    }
    if (!readBody(stream, contents.body)) {
        return false;
    }
    // Sized only after the count has been checked against the limit and the remaining bytes, and
    // after the body has been read.
    contents.vehicles.resize(static_cast<std::size_t>(count));
    for (PackedTrack::Vehicle& vehicle : contents.vehicles) {
        if (!readTextureRecord(stream, true, rowBytes, false, vehicle.picture) ||
            !readVehicleBody(stream, vehicle.body)) {
            return false;
        }
    }
    return readTextureRecord(stream, true, rowBytes, false, contents.picture);
}

std::int64_t GMapProject::packedBuildingCost(const PackedTrack& contents) const {
    // A building stands as the packed vehicle with its model's identity (unpack gives that
    // vehicle to it), or else as a vehicle already listed.
    const auto trianglesOf = [&](const Building& building) -> std::int64_t {
        // The first packed vehicle with the identity wins, the same choice that translate makes in
        // unpack, so the cost is that of the model the building will really get.
        for (const PackedTrack::Vehicle& vehicle : contents.vehicles) {
            if (vehicle.body.identity == building.modelId) {
                return drawnTriangles(vehicle.body);
            }
        }
        const G3DModelProject* listed =
            projectLists != nullptr ? findVehicle(*projectLists, building.modelId) : nullptr;
        // A building whose model is found nowhere adds no triangles.
        return listed != nullptr ? drawnTriangles(*listed) : 0;
    };
    return buildingTriangleCost(contents.body.buildings, trianglesOf,
                                drawnCopies(contents.body.repeatingTile));
}

bool GMapProject::unpack(PackedTrack& contents) {
    // Each vehicle gets a new folder and identity. It is put together in a hidden staging
    // folder and moves into Projects/ only once all its files are written, so an import cut
    // short (a crash, a kill) leaves no half-made vehicle to be listed; the next start removes
    // the staging folder. If any vehicle cannot be written, the ones moved so far are removed
    // again.
    std::vector<std::unique_ptr<G3DModelProject>> vehicles;
    std::vector<std::filesystem::path> made;
    const std::filesystem::path projectsFolder = baseFolder() / "Projects";
    std::optional<std::filesystem::path> staging;
    // A packed track without vehicles needs no staging folder and goes straight to the commit
    // below.
    if (!contents.vehicles.empty() &&
        !(ensureFolder(projectsFolder) && (staging = makeStagingFolder(projectsFolder)))) {
        return false;
    }
    // Returns false so that a failing step can clean up and leave in one statement.
    const auto undo = [&made, &staging] {
        for (const std::filesystem::path& folder : made) {
            removeFolderTree(folder);
        }
        if (staging) {
            removeFolderTree(*staging);
        }
        return false;
    };
    for (PackedTrack::Vehicle& packed : contents.vehicles) {
        const NewProjectFolder folder = makeStagedProjectFolder(
            projectsFolder, baseFolder() / "RecycleBin", *staging, kVehicleSuffix);
        if (!folder.created) {
            return undo();
        }
        auto vehicle = std::make_unique<G3DModelProject>();
        vehicle->adoptBody(packed.body);
        applyTextureRecord(packed.picture, vehicle->picture);
        // The pixels came from the packed picture, so the vehicle counts as loaded although it has
        // no file yet.
        vehicle->pictureLoaded = true;
        vehicle->setFolder(folder.name, true);
        vehicle->setIdentity({folder.year, folder.month, folder.day, folder.number});
        // Written where it is put together, then moved to its own place.
        vehicle->projectsPath = *staging / folder.name;
        vehicle->copyPictureToThumbnail();
        const bool thumbnailSaved = vehicle->saveThumbnail();
        const bool pictureSaved = vehicle->savePicture();
        // The thumbnail and picture are saved before this test so that each is attempted, but the
        // folder moves only when all three saves succeeded.
        if (!vehicle->saveMetaData() || !thumbnailSaved || !pictureSaved ||
            !moveFolder(vehicle->projectsPath, projectsFolder / folder.name)) {
            return undo();
        }
        made.push_back(projectsFolder / folder.name);
        // Replaces the staging path set above, so that later saves go to the vehicle's final
        // folder.
        vehicle->setFolder(folder.name, true);
        vehicles.push_back(std::move(vehicle));
    }
    if (staging) {
        removeFolderTree(*staging);
    }
    // Each reference is translated once, by the first vehicle that carried its identity, so a
    // new identity equal to another vehicle's old one cannot be translated twice.
    const auto translate = [&](ProjectIdentity& id) {
        // vehicles[k] belongs to contents.vehicles[k]: the loop above adds one vehicle for each
        // packed one, in order, or leaves the function.
        for (std::size_t k = 0; k < vehicles.size(); ++k) {
            if (id == contents.vehicles[k].body.identity) {
                id = vehicles[k]->identity();
                return;
            }
        }
    };
    TrackBody& fields = contents.body;
    for (std::unique_ptr<Building>& building : fields.buildings) {
        translate(building->modelId);
    }
    for (VehicleState& state : fields.vehicleStates) {
        translate(state.vehicleId);
    }

    commit(fields);
    applyTextureRecord(contents.picture, picture);
    pictureLoaded = true;
    recomputeLandscapeTexCoords();
    if (projectLists != nullptr) {
        for (std::unique_ptr<G3DModelProject>& vehicle : vehicles) {
            projectLists->projects.push_back(std::move(vehicle));
        }
    }
    // Must follow the additions to the project lists, because the new vehicles are looked up there
    // by their translated identities.
    relinkBuildings();
    // The result is kept in a variable so that the picture is still written when the data file
    // fails.
    const bool saved = save();
    return savePicture() && saved;
}

// The pointers are borrowed from the project lists, so this has to run again after the lists or a
// building's modelId change.
void GMapProject::relinkBuildings() {
    for (std::unique_ptr<Building>& building : buildings) {
        int index = 0;
        G3DModelProject* model = projectLists != nullptr
                                     ? findVehicle(*projectLists, building->modelId, &index)
                                     : nullptr;
        building->model = model;
        // Index 0 stands both for the first entry and for no model; only the null pointer tells
        // them apart.
        building->modelIndex = model != nullptr ? index : 0;
    }
}

// At most one entry ends up selected. An index outside the route, such as -1, clears the flag on
// every entry.
void GMapProject::setSelectedRoutePoint(int index) {
    selectedRoutePoint = index;
    for (std::size_t i = 0; i < route.size(); ++i) {
        route[i].selected = static_cast<int>(i) == index;
    }
}

namespace {

// A numbered label is hit within this many logical units of its centre; "START" and "FINISH"
// within their box's half width and this half height.
constexpr float kLabelHitRadius = 10.0f;
constexpr float kLabelHitHalfHeight = 10.0f;
// A ring is hit within this distance of its rim, landscape units.
constexpr float kRingHitTolerance = 0.008f;

} // namespace

namespace {

// Calls visit(entry index, x, z) for every active route entry on every tile copy a view can
// show: nine copies of a repeating landscape, one of a single one.
template <typename Visit>
void forEachRouteCopy(const std::vector<RoutePoint>& route, bool repeatingTile, Visit visit) {
    const int reach = repeatingTile ? 1 : 0;
    for (int oz = -reach; oz <= reach; ++oz) {
        for (int ox = -reach; ox <= reach; ++ox) {
            for (int i = 0; i < static_cast<int>(route.size()); ++i) {
                const RoutePoint& point = route[static_cast<std::size_t>(i)];
                if (point.active) {
                    // Neighbouring tiles lie one landscape unit apart: an entry at x = 0.25
                    // appears at -0.75, 0.25 and 1.25. The index passed on is the same for each
                    // copy.
                    visit(i, point.x + static_cast<float>(ox), point.z + static_cast<float>(oz));
                }
            }
        }
    }
}

} // namespace

// Works in two passes: labels are compared in screen units after projection, rings in landscape
// units at the ground point under the mouse. The second pass runs only when no label was hit.
RoutePick GMapProject::pickRoutePoint(float x, float y) {
    RoutePick found;
    const GHeightGrid& heights = activeHeights();
    const int last = static_cast<int>(route.size()) - 1;
    // Labels first: they stand over the rings.
    camera.setView(0, 0, vehicleStates[0]);
    // Shared by both passes without a reset: the first hit in a pass is taken whatever this holds,
    // and a label hit returns before the ring pass begins.
    float best = 0.0f;
    forEachRouteCopy(route, repeatingTile, [&](int i, float px, float pz) {
        float sx = 0.0f;
        float sy = 0.0f;
        if (!camera.projectToScreen({px, heights.heightAt(px, pz), pz}, sx, sy)) {
            return;
        }
        const float d = std::hypot(sx - x, sy - y);
        bool hit = d < kLabelHitRadius;
        // The first and last entries are tested against a box instead of the circle. With a half
        // width of 30 and a centre at 100, x hits from 70 up to but not including 130.
        if (i == 0 || i == last) {
            const auto w = static_cast<float>(i == 0 ? landscape.startLabelHalfWidth
                                                     : landscape.finishLabelHalfWidth);
            hit = sx - w <= x && x < sx + w && sy - kLabelHitHalfHeight <= y &&
                  y < sy + kLabelHitHalfHeight;
        }
        // Where labels overlap, the one whose centre is nearest to the mouse wins; at equal
        // distance the earlier visit stays.
        if (hit && (!found.labelHit || d < best)) {
            found.labelHit = true;
            found.index = i;
            best = d;
        }
    });
    if (found.labelHit) {
        return found;
    }
    const std::optional<Vec3> ground = LandscapeBrush::pointUnder(*this, x, y);
    if (!ground) {
        return found;
    }
    forEachRouteCopy(route, repeatingTile, [&](int i, float cx, float cz) {
        const float v = std::hypot(cx - ground->x, cz - ground->z);
        const float radius = route[static_cast<std::size_t>(i)].radius;
        // Only the rim counts, not the area inside. With a radius of 0.05, a point 0.045 from the
        // centre hits and one 0.06 away does not. Among several rims within reach, the ring with
        // the nearest centre wins.
        if (std::fabs(v - radius) <= kRingHitTolerance && (!found.ringHit || v < best)) {
            found.ringHit = true;
            found.index = i;
            // Uses the coordinates of the copy that was hit, which on a repeating landscape may
            // lie outside the base tile.
            found.ringCentre = {cx, heights.heightAt(cx, cz), cz};
            best = v;
        }
    });
    return found;
}

namespace {

// The preview camera under the mouse and at rest: the turntable's step per frame (radians) and
// distance over a single landscape, the drift's speed over a repeating one.
constexpr float kHoveredTurntableStep = 0.004f;
constexpr float kHoveredTurntableDistance = 2.49f;
constexpr float kHoveredDriftSpeed = 0.5f;
constexpr float kRestingTurntableStep = 0.002f;
constexpr float kRestingTurntableDistance = 2.5f;
constexpr float kRestingDriftSpeed = 0.2f;

} // namespace

void GMapProject::drawPreview(float elapsed, const ViewportRect& rect) {
    // The buildings show no larger than the tile: their models' thumbnails need no more pixels
    // than it has (two window pixels a logical unit).
    const int side = 2 * std::max(rect.right - rect.left, rect.bottom - rect.top);
    for (const std::unique_ptr<Building>& building : buildings) {
        if (building->model != nullptr) {
            building->model->ensureThumbnailLoaded(side);
        }
    }
    // Chosen before the camera moves on and the landscape is drawn, and it stays set afterwards.
    viewMode = TrackViewMode::preview;
    camera.updateCamera(elapsed);
    landscape.drawLandscape(rect.left, rect.top, rect.right, rect.bottom, LandscapeFlags{}, 0);
}

// Sets all three values whichever landscape is shown, so the preview is right after repeatingTile
// changes too. At 0.004 radians a frame a full turn takes about 1571 frames; at rest, with 0.002,
// about twice as many.
void GMapProject::setPreviewHovered(bool hovered) {
    camera.turntableStep = hovered ? kHoveredTurntableStep : kRestingTurntableStep;
    camera.turntableDistance = hovered ? kHoveredTurntableDistance : kRestingTurntableDistance;
    camera.driftSpeed = hovered ? kHoveredDriftSpeed : kRestingDriftSpeed;
}

bool GMapProject::advanceFlight(float elapsed) {
    return camera.advanceTransition(elapsed);
}

// Keeps only the address, so the lists must outlive the track or be replaced by another call.
void GMapProject::linkProjects(ProjectLists& lists) {
    projectLists = &lists;
    relinkBuildings();
}

// Sets marks and does not clear any, so marks made by other tracks remain.
void GMapProject::markProjectsInUse() {
    for (const std::unique_ptr<Building>& building : buildings) {
        if (building->model != nullptr) {
            building->model->inUse = true;
        }
    }
}

// Both files are attempted; a thumbnail that cannot be written does not keep the picture from
// being saved.
bool GMapProject::savePictures() {
    const bool thumbnailSaved = saveThumbnail();
    return savePicture() && thumbnailSaved;
}

// Asks for the models' full pictures, where drawPreview makes do with thumbnails. Buildings
// without a linked model are passed over.
void GMapProject::ensureBuildingModelsLoaded() {
    for (const std::unique_ptr<Building>& building : buildings) {
        if (building->model != nullptr) {
            building->model->loadPicture();
        }
    }
}
