#pragma once
// Everything a vehicle's body in a project stream carries, read and checked before any of it
// replaces a project's own (a failed read changes nothing). The mesh is held as compactly as
// the stream holds it; the project gives it its full capacity only when it takes the body.

#include "gfx/Vec3.h"
#include "projects/ProjectIdentity.h"

#include <array>
#include <cstdint>
#include <vector>

class ProjectStream;

struct AttachmentSlot {
    std::int32_t index = -1; // carried in the file; nothing reads it
    float value = 50.0f;
};

// Vertices, and triangles per group, a model has room for. Fuzzing builds give a model less
// room, so that making one costs little and the fuzzer spends its time on the reader's checks,
// which are the same code.
#ifdef QUILLORY_FUZZ_LIMITS
inline constexpr std::int32_t kModelRoom = 1024;
#else
inline constexpr std::int32_t kModelRoom = 65536;
#endif

struct VehicleBody {
    static constexpr std::int32_t kMaxVertices = kModelRoom;  // indices are 16 bits
    static constexpr std::int32_t kMaxTriangles = kModelRoom; // per group
    static constexpr std::int32_t kMaxGroups = 256;           // the editors make one
    // Triangle capacity of all groups together; every group's index array is allocated whole.
    static constexpr std::int64_t kMaxTotalTriangles = 4 * kMaxTriangles;
    static constexpr std::array<float, 8> kDefaultCorners{-0.5f, -0.5f, 0.5f, -0.5f,
                                                          -0.5f, 0.5f,  0.5f, 0.5f};

    struct Group {
        std::int32_t triangleCapacity = 0;
        std::int32_t triangleCount = 0;
        std::vector<std::uint16_t> indices; // triangleCount x 3, each below vertexCount
    };

    std::int32_t vertexCapacity = kMaxVertices;
    std::int32_t vertexCount = 0;
    std::int32_t positionCount = 0;
    std::vector<Vec3> positions;     // positionCount
    std::vector<std::uint8_t> flags; // vertexCount
    std::vector<Group> groups;       // at least one
    Vec3 target;                     // orbit target: the stored pan from version 3 on
    Vec3 savedTarget;                // the outline editor's pan
    float distance = 2.0f;           // orbit distance
    float yaw = 1.0f;                // radians
    float pitch = 0.1f;              // radians
    bool isVehicle = true;
    bool reverseDirection = false;
    float modelSize = 0.1f; // size on a landscape
    std::array<AttachmentSlot, 8> attachmentSlots;
    float raceScale = 0.1f;   // scale in the track's camera mode 4
    ProjectIdentity identity; // of the project that wrote the stream
    bool fromTemplate = false;
    std::array<float, 8> templateCorners = kDefaultCorners;
};

// Reads the body written for the stream's version. Fields an older version lacks keep the
// values `body` holds, except those the format resets (model size, attachment indices, race
// scale, template flag and corners). False, with the stream failed, when a count is out of
// range or larger than the bytes left, or a triangle names a vertex that does not exist.
bool readVehicleBody(ProjectStream& stream, VehicleBody& body);
