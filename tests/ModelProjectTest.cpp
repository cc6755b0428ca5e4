/*
 * Checks how a model project is read from and written to streams and pictures, and how its mesh is
 * edited, picked and measured. Streams are built field by field in memory, then patched or cut to
 * imitate older versions and damaged files. Projects are filled beforehand with values found
 * nowhere else, so a field that was read, one reset to a fallback and one left alone can be told
 * apart. The fixture sets up the GL context and the project folder that picture uploads and file
 * access rely on.
 */
#include "gfx/PictureFiles.h"
#include "projects/ProjectStream.h"
#include "support/GLTestContext.h"
#include "support/TempBaseFolder.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The identity is taken from this name: 2020-02-02 and 00007 become {2020, 2, 2, 7}.
constexpr const char* kFolder = "2020-02-02_00007_vehicle";

// Overwrites four bytes in place, least significant first: 300 becomes 2C 01 00 00. The cast to
// unsigned keeps the shifts free of sign extension for negative values. The caller must leave room
// for four bytes at the offset.
void setInt32(Bytes& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    }
}

// A vehicle stream as a program of `version` wrote it, following the format's table field by
// field: a square of two triangles, then every later field with values no default has.
Bytes vehicleStream(int version) {
    ProjectStream s;
    const auto writer = [version](ProjectStream& out) {
        out.writeHeader();
        out.writeInt32(100); // vertex capacity
        // The vertex count, at offset 15, is followed by the position count, at offset 19. Both
        // must fit the capacity above.
        out.writeInt32(4);
        out.writeInt32(4);
        const float corners[4][3] = {
            {-0.5f, -0.5f, 0.1f}, {0.5f, -0.5f, 0.2f}, {0.5f, 0.5f, 0.3f}, {-0.5f, 0.5f, 0.4f}};
        for (const auto& corner : corners) {
            for (float value : corner) {
                out.writeFloat(value);
            }
        }
        for (std::uint8_t flags : {1, 3, 5, 1}) {
            out.writeUInt8(flags);
        }
        out.writeInt32(1); // groups
        // The group header at offset 79 holds the room for triangles, the triangle count and the
        // write index, four bytes apart. The indices follow at 91.
        out.writeInt32(50);
        out.writeInt32(2);
        out.writeInt32(2);
        for (std::uint16_t index : {0, 1, 2, 0, 2, 3}) {
            out.writeUInt16(index);
        }
        // Later versions append their fields after those of earlier ones, so these blocks must
        // stay in ascending order of version. Swapping two would shift the bytes of what follows.
        if (version >= 3) {
            for (float value : {0.1f, 0.2f, 0.3f, 3.5f}) {
                out.writeFloat(value); // saved target, distance
            }
        }
        if (version >= 4) {
            out.writeFloat(2.5f);
            out.writeFloat(-0.5f);
        }
        if (version >= 5) {
            out.writeBool(false);
            out.writeBool(true);
        }
        if (version >= 9) {
            out.writeFloat(0.2f);
        }
        if (version >= 11) {
            // Slot i holds the index i and the value 1.5 * i, so slot 5 reads back as 5 and 7.5.
            for (int i = 0; i < 8; ++i) {
                out.writeInt32(i);
                out.writeFloat(1.5f * i);
            }
        }
        if (version >= 12) {
            out.writeFloat(0.3f);
        }
        if (version >= 13) {
            for (std::int32_t part : {2001, 2, 3, 4}) {
                out.writeInt32(part);
            }
        }
        if (version >= 14) {
            out.writeBool(true);
            for (int i = 0; i < 8; ++i) {
                out.writeFloat(0.1f * i);
            }
        }
        out.writeInt32(256); // picture size
        out.writeInt32(128);
    };
    // The same writer runs twice: the first pass measures the stream, the second fills the buffer.
    // Both passes must write the same fields, or the measured size would not fit.
    s.beginCounting();
    writer(s);
    s.beginWriting();
    writer(s);
    Bytes bytes = s.buffer();
    // The header carries the program's current version, so the requested one is patched in at
    // offset 3. The length field at offset 7 already fits the fields written.
    setInt32(bytes, 3, version);
    return bytes;
}

// A project whose persisted values all differ from the defaults and from vehicleStream's.
void giveUnusualSettings(G3DModelProject& project) {
    project.savedTarget = {9, 9, 9};
    project.target = {9, 9, 9};
    project.distance = 9;
    project.yaw = 9;
    project.pitch = 9;
    // The two flags are the reverse of what vehicleStream writes (false, true), so a read from the
    // stream shows up in both.
    project.isVehicle = true;
    project.reverseDirection = false;
    project.modelSize = 0.9f;
    project.attachmentSlots.fill({9, 9.0f});
    project.raceScale = 0.9f;
    project.fromTemplate = true;
    project.templateCorners.fill(0.9f);
    project.setIdentity({1999, 9, 9, 9});
}

class ModelProjectTest : public ::testing::Test {
protected:
    // The context must exist before a test uploads a picture, and the folder before writeFile
    // opens a file in it. create_directory makes just the last level, so the projects folder has
    // to be there already.
    void SetUp() override {
        ensureGLContext();
        fs::create_directory(base.projects() / kFolder);
    }

    fs::path file(const char* name) const { return base.projects() / kFolder / name; }

    void writeFile(const char* name, const Bytes& bytes) const {
        // Opening with "wb" empties an existing file, which lets a test write the same name again
        // and again without leftovers from a longer stream.
        FILE* out = std::fopen(file(name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }

    // Four vertices, two triangles.
    static void makeSquare(G3DModelProject& project) {
        project.addVertex({0, 0, 0});
        project.addVertex({1, 0, 0});
        // This corner alone is raised, which gives the square a depth of 0.5 in z for the box and
        // picking tests.
        project.addVertex({1, 1, 0.5f});
        project.addVertex({0, 1, 0});
        // Both triangles go into group 0, which a new project already has, and they share the
        // diagonal 0-2.
        project.addTriangle(0, 0, 1, 2);
        project.addTriangle(0, 0, 2, 3);
    }

    TempBaseFolder base;
};

} // namespace

TEST_F(ModelProjectTest, SavedMetaDataLoadsBackFieldForFieldWithTheFoldersIdentity) {
    G3DModelProject original;
    original.setFolder(kFolder, true);
    makeSquare(original);
    original.vertexFlags[2] |= G3DModelProject::kSelected;
    giveUnusualSettings(original);
    original.reverseDirection = true;
    // No pixels are needed, as the metadata carries just the picture's size. The 200 by 100
    // request is rounded up to powers of two, 256 by 128, and that is the size expected after
    // loading.
    original.picture.upload(200, 100, 4, nullptr, false, true, false, false);
    ASSERT_TRUE(original.saveMetaData());

    G3DModelProject loaded;
    // Opening by folder name makes the folder decide the identity, even though the stored metadata
    // holds the 1999 one set above.
    loaded.openExisting(kFolder, true);
    EXPECT_EQ(loaded.identity(), (ProjectIdentity{2020, 2, 2, 7})) << "not the file's 1999";
    EXPECT_FALSE(loaded.pictureLoaded);
    EXPECT_EQ(loaded.picture.width, 256);
    EXPECT_EQ(loaded.picture.height, 128);
    EXPECT_EQ(loaded.vertexCount, 4);
    EXPECT_EQ(loaded.positionCount, 4);
    EXPECT_EQ(loaded.vertexCapacity, G3DModelProject::kMaxVertices);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(loaded.vertices[i], original.vertices[i]);
        EXPECT_EQ(loaded.vertexFlags[i], original.vertexFlags[i]);
    }
    ASSERT_EQ(loaded.triangleGroups.size(), 1u);
    EXPECT_EQ(loaded.triangleGroups[0]->triangleCount, 2);
    EXPECT_EQ(loaded.triangleGroups[0]->writeIndex, 2);
    EXPECT_EQ(loaded.triangleGroups[0]->indices, original.triangleGroups[0]->indices);
    EXPECT_EQ(loaded.savedTarget, original.savedTarget);
    EXPECT_EQ(loaded.target, original.savedTarget);
    EXPECT_EQ(loaded.distance, original.distance);
    EXPECT_EQ(loaded.yaw, original.yaw);
    EXPECT_EQ(loaded.pitch, original.pitch);
    EXPECT_EQ(loaded.isVehicle, original.isVehicle);
    EXPECT_EQ(loaded.reverseDirection, original.reverseDirection);
    EXPECT_EQ(loaded.modelSize, original.modelSize);
    // The slots were all filled alike, so one of them stands for the eight.
    EXPECT_EQ(loaded.attachmentSlots[3].index, 9);
    EXPECT_EQ(loaded.attachmentSlots[3].value, 9.0f);
    EXPECT_EQ(loaded.raceScale, original.raceScale);
    EXPECT_EQ(loaded.templateCorners, original.templateCorners);
    EXPECT_TRUE(loaded.fromTemplate);
}

TEST_F(ModelProjectTest, OlderVersionsReadOnlyTheFieldsTheyHad) {
    // A true flag means that the version's stream holds the field, so the checks expect the
    // stream's value. Otherwise they expect the fallback or the earlier value. The orbit flag
    // joins the additions of versions 3 and 4, so a row for version 3 would need it split in two.
    struct Case {
        int version;
        bool orbit;     // saved target, distance (3) and yaw, pitch (4)
        bool flags;     // isVehicle, reverseDirection (5)
        bool size;      // modelSize (9)
        bool slots;     // attachment slots (11)
        bool raceScale; // (12)
        bool identity;  // (13)
        bool corners;   // fromTemplate and corners (14)
    };
    const Case cases[] = {{2, false, false, false, false, false, false, false},
                          {5, true, true, false, false, false, false, false},
                          {9, true, true, true, false, false, false, false},
                          {12, true, true, true, true, true, false, false},
                          {13, true, true, true, true, true, true, false},
                          {14, true, true, true, true, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const Bytes bytes = vehicleStream(c.version);
        G3DModelProject project;
        // Filled in before reading, so that an absent field left alone still shows its 9 or 0.9,
        // while one set to a fallback does not.
        giveUnusualSettings(project);
        ProjectStream stream;
        ASSERT_TRUE(stream.open(bytes.data(), bytes.size()));
        ASSERT_TRUE(project.readModel(stream));
        EXPECT_EQ(project.vertexCount, 4);
        // The room comes from the stream and the arrays are sized to it, not to the four vertices
        // in use. Likewise a group with room for 50 triangles gets 150 indices.
        EXPECT_EQ(project.vertexCapacity, 100);
        EXPECT_EQ(project.vertices.size(), 100u);
        EXPECT_EQ(project.vertices[2], (Vec3{0.5f, 0.5f, 0.3f}));
        EXPECT_EQ(project.vertexFlags[2], 5);
        EXPECT_EQ(project.triangleGroups[0]->triangleCapacity, 50);
        EXPECT_EQ(project.triangleGroups[0]->indices.size(), 150u);
        // Absent fields are either left alone or set as the format says.
        EXPECT_EQ(project.savedTarget, (c.orbit ? Vec3{0.1f, 0.2f, 0.3f} : Vec3{9, 9, 9}));
        // The live target follows the saved one: from version 3 on it also changes from (9, 9, 9)
        // to (0.1, 0.2, 0.3), though the stream stores one target.
        EXPECT_EQ(project.target, project.savedTarget);
        EXPECT_EQ(project.distance, c.orbit ? 3.5f : 9.0f);
        EXPECT_EQ(project.yaw, c.orbit ? 2.5f : 9.0f);
        // The stream says false. Without the field the true set beforehand stays, so the
        // expectation is the inverse of the flag.
        EXPECT_EQ(project.isVehicle, !c.flags);
        EXPECT_EQ(project.reverseDirection, c.flags);
        // An absent size is set to 0.1 rather than left at the 0.9 given beforehand. The race
        // scale below follows the same rule.
        EXPECT_EQ(project.modelSize, c.size ? 0.2f : 0.1f);
        // Absent slots are treated by halves: the index is reset to -1, while the value keeps its
        // 9.
        EXPECT_EQ(project.attachmentSlots[5].index, c.slots ? 5 : -1);
        EXPECT_EQ(project.attachmentSlots[5].value, c.slots ? 7.5f : 9.0f);
        EXPECT_EQ(project.raceScale, c.raceScale ? 0.3f : 0.1f);
        EXPECT_EQ(project.identity(),
                  (c.identity ? ProjectIdentity{2001, 2, 3, 4} : ProjectIdentity{1999, 9, 9, 9}));
        // Before version 14 the flag is cleared, though it was set to true beforehand, and the
        // corners get fallback values, -0.5 for the second one.
        EXPECT_EQ(project.fromTemplate, c.corners);
        EXPECT_EQ(project.templateCorners[1], c.corners ? 0.1f : -0.5f);
    }
}

// Loading must be all or nothing: a stream that is refused, even at its last field, leaves the
// model, the settings and the picture as they were.
TEST_F(ModelProjectTest, HostileStreamsChangeNothing) {
    // Offset 0 is a marker for the picture size, which is found by counting back from the end.
    // Several values go just one past a limit: 101 vertices for a room of 100, 51 triangles for a
    // room of 50, and index 4 when the vertices are 0 to 3.
    struct Patch {
        const char* what;
        std::size_t offset;
        std::int32_t value;
    };
    // Offsets of the version-14 stream of vehicleStream: capacity 11, counts 15 and 19,
    // positions 23..70, flags 71..74, group count 75, group 79.., indices 91...
    const Patch patches[] = {{"more vertices than room", 15, 101},
                             {"room beyond 16-bit indices", 11, 65537},
                             {"negative capacity", 11, -1},
                             {"more positions than room", 19, 200},
                             {"no groups", 75, 0},
                             {"absurd group count", 75, 1000000},
                             {"more triangles than room", 83, 51},
                             {"triangle room beyond the limit", 79, 70000},
                             {"write index past the room", 87, 51},
                             {"index past the vertices", 91, 4},
                             {"picture size not a power of two", 0, 300}};
    const Bytes good = vehicleStream(14);
    std::vector<Bytes> hostile;
    for (const Patch& patch : patches) {
        Bytes bytes = good;
        // The picture record ends the stream.
        const std::size_t at = patch.offset == 0 ? bytes.size() - 8 : patch.offset;
        // An index has two bytes, so four would also overwrite its neighbour. The old index is 0
        // and the new one fits in a byte, so changing the low byte is enough.
        if (patch.offset == 91) {
            bytes[at] = static_cast<std::uint8_t>(patch.value);
        } else {
            setInt32(bytes, at, patch.value);
        }
        hostile.push_back(bytes);
    }
    // Every cut of the stream, with its length field saying where it ends.
    for (std::size_t length = 11; length < good.size(); length += 3) {
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        // The length at offset 7 is made to agree with the cut, so the reader cannot refuse the
        // stream merely because the length is wrong and has to notice the missing fields.
        setInt32(cut, 7, static_cast<std::int32_t>(length));
        hostile.push_back(cut);
    }
    for (std::size_t i = 0; i < hostile.size(); ++i) {
        // The patched streams come first in the list, so an index below the number of patches also
        // names the patch.
        SCOPED_TRACE(i < std::size(patches) ? patches[i].what : "cut stream");
        writeFile("metaData.mdt", hostile[i]);
        G3DModelProject project;
        project.setFolder(kFolder, true);
        makeSquare(project);
        giveUnusualSettings(project);
        EXPECT_FALSE(
            project.loadFromFile(file("metaData.mdt"), G3DModelProject::FileMode::metaDataFile));
        // The stream has four vertices and two triangles as well, so these counts alone would not
        // reveal a partial load. The distance (9 against 3.5) and the picture width (1024 against
        // 256) do.
        EXPECT_EQ(project.vertexCount, 4);
        EXPECT_EQ(project.vertexCapacity, G3DModelProject::kMaxVertices);
        EXPECT_EQ(project.triangleGroups[0]->triangleCount, 2);
        EXPECT_EQ(project.distance, 9.0f);
        EXPECT_EQ(project.picture.width, 1024);
    }
    // The unpatched stream has to load, which shows that the refusals above came from the changes
    // and not from the base stream.
    writeFile("metaData.mdt", good);
    G3DModelProject project;
    EXPECT_TRUE(
        project.loadFromFile(file("metaData.mdt"), G3DModelProject::FileMode::metaDataFile));
}

TEST_F(ModelProjectTest, AProjectPictureCarriesModelAndDrawing) {
    G3DModelProject original;
    original.setFolder(kFolder, true);
    makeSquare(original);
    giveUnusualSettings(original);
    Bytes drawing(64 * 32 * 4);
    for (std::size_t i = 0; i < drawing.size(); ++i) {
        // The factor 13 is odd, so the 256 bytes of a row take 256 different values, and swapped
        // channels or shifted pixels would show up in the comparison.
        drawing[i] = static_cast<std::uint8_t>(i * 13 + 5);
    }
    original.picture.upload(64, 32, 4, drawing.data(), false, true, false, false);
    original.pictureLoaded = true;
    const fs::path packed = base.path() / "entry.png";
    ASSERT_TRUE(original.writeStream(packed, G3DModelProject::StreamForm::projectPicture));

    const DecodeResult image = decodePng(packed.string(), false, false);
    ASSERT_TRUE(image.picture);
    EXPECT_EQ(image.picture->width, 64);
    // 262 bytes of stream take two rows of 256 bytes.
    EXPECT_EQ(image.picture->height, 32 + 2);
    // The drawing's first row is the PNG's top row; the stream starts at the bottom.
    EXPECT_TRUE(std::equal(drawing.begin(), drawing.begin() + 256, image.picture->pixels.begin()));
    // Row 33 is the last of the 34 rows, so this is the stream's first byte. The stream continues
    // upwards into row 32, just below the drawing.
    EXPECT_EQ(image.picture->pixels[33 * 256], 0x7B);

    G3DModelProject loaded;
    // Another folder and identity than the original's: importing a project picture brings in model
    // and drawing, but the receiving project must keep its own identity.
    loaded.setFolder("2021-01-01_00003_vehicle", true);
    loaded.setIdentity({2021, 1, 1, 3});
    ASSERT_TRUE(loaded.loadFromFile(packed, G3DModelProject::FileMode::pictureFile));
    EXPECT_EQ(loaded.identity(), (ProjectIdentity{2021, 1, 1, 3}));
    EXPECT_TRUE(loaded.pictureLoaded);
    EXPECT_EQ(loaded.vertexCount, 4);
    EXPECT_EQ(loaded.triangleGroups[0]->triangleCount, 2);
    EXPECT_EQ(loaded.modelSize, 0.9f);
    EXPECT_EQ(loaded.picture.width, 64);
    // The two rows that carried the stream are gone again, leaving the 32 rows of the drawing.
    EXPECT_EQ(loaded.picture.height, 32);
    EXPECT_EQ(loaded.picture.pixels, original.picture.pixels);
}

TEST_F(ModelProjectTest, APlainPictureBecomesTheDrawingAndLeavesTheModel) {
    Bytes pixels(3 * 2 * 4, 255);
    pixels[0] = 10; // top-left pixel of the file
    const fs::path path = base.path() / "drawing.png";
    ASSERT_TRUE(savePng(path.string(), pixels.data(), 3, 2));
    G3DModelProject project;
    makeSquare(project);
    ASSERT_TRUE(project.loadFromFile(path, G3DModelProject::FileMode::pictureFile));
    // A width of 3 is padded to the next power of two, 4, while the height of 2 already is one.
    EXPECT_EQ(project.picture.width, 4);
    EXPECT_EQ(project.picture.height, 2);
    EXPECT_EQ(project.picture.pixels[0], 10) << "texture rows are top-down";
    // Byte 15 is the alpha of the fourth pixel in the first row, the column added by the padding.
    // The file's own pixels are opaque apart from the changed red value.
    EXPECT_EQ(project.picture.pixels[3 * 4 + 3], 0) << "padding is transparent";
    EXPECT_EQ(project.vertexCount, 4);
    // Failure is reported by the return value, so a path that cannot be loaded as a picture must
    // not throw.
    EXPECT_FALSE(
        project.loadFromFile(base.path() / "drawing.gif", G3DModelProject::FileMode::pictureFile));
}

TEST_F(ModelProjectTest, SplitEdgeRewritesAndAppendsByWhereTheEdgeIs) {
    // The first half replaces the triangle in place and the second goes to the end of the group.
    // Splitting 0-1 turns (0, 1, 2) into (0, 3, 2) and (1, 3, 2). Naming the edge as 1-0 gives the
    // same two triangles in the same order.
    struct Case {
        int a, b;
        std::array<std::uint16_t, 3> rewritten;
        std::array<std::uint16_t, 3> appended;
    };
    // Triangle (P, Q, R) = (0, 1, 2); the new vertex is N = 3.
    const Case cases[] = {{0, 1, {0, 3, 2}, {1, 3, 2}}, {1, 0, {0, 3, 2}, {1, 3, 2}},
                          {1, 2, {0, 3, 1}, {0, 3, 2}}, {2, 1, {0, 3, 1}, {0, 3, 2}},
                          {2, 0, {0, 3, 1}, {1, 3, 2}}, {0, 2, {0, 3, 1}, {1, 3, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "-" << c.b);
        G3DModelProject project;
        for (int i = 0; i < 3; ++i) {
            project.addVertex({static_cast<float>(i), 0, 0});
        }
        project.addTriangle(0, 0, 1, 2);
        // The result is the index of the new vertex. Its position is the one passed in, not the
        // middle of the edge, so (5, 5, 5) is kept as given.
        EXPECT_EQ(project.splitEdge(c.a, c.b, {5, 5, 5}), 3);
        const TriangleGroup& group = *project.triangleGroups[0];
        ASSERT_EQ(group.triangleCount, 2);
        EXPECT_EQ(group.writeIndex, 2);
        EXPECT_EQ(project.vertexCount, 4);
        EXPECT_EQ(project.vertexInfo(3).position, (Vec3{5, 5, 5}));
        EXPECT_TRUE(project.vertexInfo(3).inUse);
        EXPECT_TRUE(std::equal(c.rewritten.begin(), c.rewritten.end(), group.indices.begin()));
        EXPECT_TRUE(std::equal(c.appended.begin(), c.appended.end(), group.indices.begin() + 3));
    }
    // Both triangles that share the diagonal are split; an edge nobody has splits nothing.
    G3DModelProject square;
    makeSquare(square);
    // The diagonal belongs to both triangles, so each becomes two and the count goes from 2 to 4.
    EXPECT_EQ(square.splitEdge(0, 2, {0.5f, 0.5f, 0}), 4);
    EXPECT_EQ(square.triangleGroups[0]->triangleCount, 4);
    // No triangle has the edge 1-3, so the count stays at 4, but the vertex is still added and
    // gets index 5.
    EXPECT_EQ(square.splitEdge(1, 3, {0, 0, 0}), 5);
    EXPECT_EQ(square.triangleGroups[0]->triangleCount, 4);
}

TEST_F(ModelProjectTest, SplitEdgeRefusesWhenTheGroupIsFull) {
    const Bytes bytes = vehicleStream(14);
    G3DModelProject project;
    ProjectStream stream;
    ASSERT_TRUE(stream.open(bytes.data(), bytes.size()));
    ASSERT_TRUE(project.readModel(stream));
    // The group now counts as full with its two triangles, though its index array is longer: the
    // limit is the stated room, not the array's size. Splitting the diagonal would need two more
    // triangles.
    project.triangleGroups[0]->triangleCapacity = 2;
    EXPECT_EQ(project.splitEdge(0, 2, {0, 0, 0}), -1);
    // The refusal leaves no stray vertex behind: the count is still the stream's 4.
    EXPECT_EQ(project.vertexCount, 4);
    EXPECT_EQ(project.triangleGroups[0]->triangleCount, 2);
}

TEST_F(ModelProjectTest, RemovingATriangleDropsItsLoneVerticesAndRenumbersInOrder) {
    G3DModelProject project;
    for (int i = 0; i < 6; ++i) {
        project.addVertex({static_cast<float>(i), 0, 0});
    }
    project.vertexFlags[4] |= G3DModelProject::kSelected;
    project.addTriangle(0, 0, 1, 2);
    project.addTriangle(0, 2, 3, 4);
    project.addTriangle(0, 4, 5, 2);
    // Leaves (2, 3, 4) and (4, 5, 2). Vertices 0 and 1 lose their last user, while vertex 2 is
    // still shared by the other two. The vertices themselves go in the separate call that follows.
    project.removeTriangle(0, 0);
    project.removeUnusedVertices();
    EXPECT_EQ(project.vertexCount, 4);
    EXPECT_EQ(project.positionCount, 4);
    const TriangleGroup& group = *project.triangleGroups[0];
    ASSERT_EQ(group.triangleCount, 2);
    EXPECT_EQ(group.writeIndex, 2);
    // The old vertices 2 to 5 become 0 to 3, so (2, 3, 4) turns into (0, 1, 2) and (4, 5, 2) into
    // (2, 3, 0). Forgetting to rewrite the indices would leave 4 and 5 pointing past the end.
    const std::uint16_t expected[] = {0, 1, 2, 2, 3, 0};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), group.indices.begin()));
    for (int i = 0; i < 4; ++i) {
        // The x of a vertex was its old index, so it reveals which vertex moved here: new i was
        // old i + 2.
        EXPECT_EQ(project.vertexInfo(i).position.x, static_cast<float>(i + 2));
    }
    // The selected vertex 4 is now number 2.
    EXPECT_TRUE(project.vertexInfo(2).selected) << "flags travel with their vertex";
    project.copySelectionToHighlight();
    EXPECT_TRUE(project.vertexInfo(2).highlighted);
    EXPECT_FALSE(project.vertexInfo(1).highlighted);
}

TEST_F(ModelProjectTest, PickFindsTheNearestTriangleAndTheMirroredHalfOnRequest) {
    G3DModelProject project;
    makeSquare(project);
    // Looking from the back (-z) straight at the square, which lies at z 0..0.5.
    const Vec3 origin{0.75f, 0.25f, -3.0f};
    const Vec3 ahead{0, 0, 1};
    const TrianglePick front = project.pickTriangle(origin, ahead, false);
    ASSERT_TRUE(front.hit);
    // At x 0.75, y 0.25 the ray passes below the diagonal, inside the first triangle. That
    // triangle lies in the plane z = y / 2, hence the hit at z 0.125.
    EXPECT_EQ(front.triangle, 0);
    EXPECT_EQ(front.group, 0);
    EXPECT_NEAR(front.point.z, 0.125f, 1e-5f);
    // The mirrored half has its z negated. Coming from z -3, the ray meets it after 2.875, before
    // the real square at 3.125, so the mirrored hit has to win.
    const TrianglePick mirrored = project.pickTriangle(origin, ahead, true);
    ASSERT_TRUE(mirrored.hit);
    EXPECT_NEAR(mirrored.point.z, -0.125f, 1e-5f);
    EXPECT_FALSE(project.pickTriangle(origin, {0, 0, -1}, true).hit) << "behind the origin";
}

TEST_F(ModelProjectTest, BoxAndCentreOfEmptyAndFilledModels) {
    G3DModelProject project;
    Vec3 min;
    Vec3 max;
    project.boundingBox(min, max);
    // An empty model leaves the starting values, a box turned inside out with min above max.
    // Callers can't take it for a real extent, though its middle still works out as (0, 0, 0).
    EXPECT_EQ(min, (Vec3{10000, 10000, 10000}));
    EXPECT_EQ(max, (Vec3{-10000, -10000, -10000}));
    EXPECT_EQ(project.computeCentre(false, {}), (Vec3{0, 0, 0}));
    makeSquare(project);
    project.boundingBox(min, max);
    EXPECT_EQ(max, (Vec3{1, 1, 0.5f}));
    EXPECT_EQ(project.computeCentre(false, {}), (Vec3{0.5f, 0.5f, 0.25f}));
    // With true, the extra point is included in the box: x now runs from 0 to 3, so its middle is
    // 1.5. The point's y and z already lie within the box and change nothing.
    EXPECT_EQ(project.computeCentre(true, {3, 0, 0}), (Vec3{1.5f, 0.5f, 0.25f}));
    // The call also stores its result in the project, where the latest one replaces the earlier.
    EXPECT_EQ(project.centre, (Vec3{1.5f, 0.5f, 0.25f}));
}

// The editors append at the write index and count with the triangle count: a stored write
// index that disagrees must not let the count pass the group's room.
TEST_F(ModelProjectTest, AStoredWriteIndexCannotPushTheTrianglesPastTheirRoom) {
    Bytes bytes = vehicleStream(14);
    setInt32(bytes, 79, 2); // room for the two triangles there are
    setInt32(bytes, 87, 0); // write index at the start
    writeFile("metaData.mdt", bytes);
    G3DModelProject project;
    project.setFolder(kFolder, true);
    ASSERT_TRUE(
        project.loadFromFile(file("metaData.mdt"), G3DModelProject::FileMode::metaDataFile));
    // Loading puts the write index at the triangle count. Had it stayed 0, the next triangle would
    // overwrite the first one while the count rose to 3 in a room for 2.
    EXPECT_EQ(project.triangleGroups[0]->writeIndex, 2);
    EXPECT_FALSE(project.addTriangle(0, 0, 1, 3));
    EXPECT_EQ(project.triangleGroups[0]->triangleCount, 2);
    ASSERT_TRUE(project.saveMetaData());
    G3DModelProject reloaded;
    reloaded.setFolder(kFolder, true);
    ASSERT_TRUE(
        reloaded.loadFromFile(file("metaData.mdt"), G3DModelProject::FileMode::metaDataFile));
    // Saving after the refused add must still give a stream that loads, with the same indices as
    // before.
    EXPECT_EQ(reloaded.triangleGroups[0]->indices, project.triangleGroups[0]->indices);
}

// Every group's index array is allocated for its whole room, so a few bytes of group headers
// could otherwise ask for hundreds of megabytes.
TEST_F(ModelProjectTest, GroupsMayReserveNoMoreThanFourFullGroupsOfTriangles) {
    // The groups claim room but hold no triangles, so a group costs the stream just the 12 bytes
    // of its header whatever room it asks for.
    const auto emptyGroups = [](int groups, std::int32_t room) {
        ProjectStream s;
        const auto writer = [&](ProjectStream& out) {
            out.writeHeader();
            for (int i = 0; i < 3; ++i) {
                out.writeInt32(0); // no vertices
            }
            out.writeInt32(groups);
            for (int g = 0; g < groups; ++g) {
                out.writeInt32(room);
                out.writeInt32(0);
                out.writeInt32(0);
            }
            out.writeInt32(16); // picture size
            out.writeInt32(16);
        };
        s.beginCounting();
        writer(s);
        s.beginWriting();
        writer(s);
        Bytes bytes = s.buffer();
        // Setting version 2 means that no later fields are expected between the groups and the
        // picture size.
        setInt32(bytes, 3, 2); // a version-2 stream ends with its groups
        return bytes;
    };
    // The limit is on the sum over the groups: 4 * 65536 and 256 * 1024 both come to exactly
    // 262144 and pass, while 5 * 65536 = 327680 is refused although each group alone would be
    // allowed.
    for (const auto& [groups, room, accepted] :
         {std::tuple{4, 65536, true}, std::tuple{5, 65536, false}, std::tuple{256, 1024, true},
          std::tuple{256, 65536, false}}) {
        SCOPED_TRACE(testing::Message() << groups << " groups of " << room);
        const Bytes bytes = emptyGroups(groups, room);
        ProjectStream stream;
        ASSERT_TRUE(stream.open(bytes.data(), bytes.size()));
        G3DModelProject project;
        EXPECT_EQ(project.readMetaData(stream), accepted);
        // After a refusal the project still has the single group it started with.
        EXPECT_EQ(project.triangleGroups.size(), accepted ? static_cast<std::size_t>(groups) : 1u);
    }
}
