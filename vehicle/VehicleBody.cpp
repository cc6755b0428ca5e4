/*
 * Reads a vehicle body in stream order: the mesh first, then the fields that later versions
 * appended. Each count is checked against its limit and the bytes left before it sizes an array,
 * so a damaged stream cannot cause a huge allocation. The caller's body is filled as reading goes
 * on, so after a false result it may be half filled and must not be used.
 */
#include "vehicle/VehicleBody.h"

#include "projects/ProjectStream.h"

namespace {

constexpr std::size_t kPositionBytes = 12;    // three floats
constexpr std::size_t kGroupHeaderBytes = 12; // capacity, count and write index
constexpr std::size_t kTriangleBytes = 6;     // three 16-bit indices

bool readMesh(ProjectStream& stream, VehicleBody& body) {
    stream.readInt32(body.vertexCapacity);
    stream.readInt32(body.vertexCount);
    stream.readInt32(body.positionCount);
    if (!stream.ok()) {
        return false;
    }
    const std::int32_t capacity = body.vertexCapacity;
    // The order matters: the counts are known to be non-negative and within capacity before the
    // cast and the product. Ten positions and eight flags, at one byte each, need 10 x 12 + 8 =
    // 128 bytes.
    if (capacity < 0 || capacity > VehicleBody::kMaxVertices || body.vertexCount < 0 ||
        body.vertexCount > capacity || body.positionCount < 0 || body.positionCount > capacity ||
        static_cast<std::size_t>(body.positionCount) * kPositionBytes + body.vertexCount >
            stream.remaining()) {
        return stream.fail();
    }
    body.positions.resize(static_cast<std::size_t>(body.positionCount));
    for (Vec3& v : body.positions) {
        stream.readFloat(v.x);
        stream.readFloat(v.y);
        stream.readFloat(v.z);
    }
    body.flags.resize(static_cast<std::size_t>(body.vertexCount));
    for (std::uint8_t& flag : body.flags) {
        stream.readUInt8(flag);
    }

    std::int32_t groupCount = 0;
    if (!stream.readInt32(groupCount)) {
        return false;
    }
    // Room for the headers alone is required here; each group's indices are checked once its own
    // count is known.
    if (groupCount < 1 || groupCount > VehicleBody::kMaxGroups ||
        static_cast<std::size_t>(groupCount) * kGroupHeaderBytes > stream.remaining()) {
        return stream.fail();
    }
    body.groups.assign(static_cast<std::size_t>(groupCount), {});
    std::int64_t totalCapacity = 0;
    for (VehicleBody::Group& group : body.groups) {
        std::int32_t writeIndex = 0;
        stream.readInt32(group.triangleCapacity);
        stream.readInt32(group.triangleCount);
        stream.readInt32(writeIndex);
        if (!stream.ok()) {
            return false;
        }
        // Summed in 64 bits and tested for each group, so it cannot overflow. With room for 65536
        // triangles per group, four full groups reach the limit of 262144 and a fifth fails.
        totalCapacity += group.triangleCapacity;
        // The write index moves with the count; the editors append at the count, so a stored
        // index that disagrees is not kept.
        if (group.triangleCapacity < 0 || group.triangleCapacity > VehicleBody::kMaxTriangles ||
            totalCapacity > VehicleBody::kMaxTotalTriangles || group.triangleCount < 0 ||
            group.triangleCount > group.triangleCapacity || writeIndex < 0 ||
            writeIndex > group.triangleCapacity ||
            static_cast<std::size_t>(group.triangleCount) * kTriangleBytes > stream.remaining()) {
            return stream.fail();
        }
        // Sized by the count, not the capacity: two triangles take six indices, 12 bytes in the
        // stream.
        group.indices.resize(static_cast<std::size_t>(group.triangleCount) * 3);
        for (std::uint16_t& index : group.indices) {
            stream.readUInt16(index);
            // Drawing and editing index the vertex arrays with these.
            if (stream.ok() && index >= body.vertexCount) {
                return stream.fail();
            }
        }
    }
    return stream.ok();
}

} // namespace

bool readVehicleBody(ProjectStream& stream, VehicleBody& body) {
    if (!readMesh(stream, body)) {
        return false;
    }
    // The versions add up, so the blocks must stay in this order. A version 8 stream supplies the
    // pan, distance, angles and both flags, and nothing from the later blocks.
    const std::int32_t version = stream.version;
    if (version >= 3) {
        stream.readFloat(body.savedTarget.x);
        stream.readFloat(body.savedTarget.y);
        stream.readFloat(body.savedTarget.z);
        stream.readFloat(body.distance);
        body.target = body.savedTarget;
    }
    if (version >= 4) {
        stream.readFloat(body.yaw);
        stream.readFloat(body.pitch);
    }
    if (version >= 5) {
        stream.readBool(body.isVehicle);
        stream.readBool(body.reverseDirection);
    }
    // Set before the version test, so that an older stream gives 0.1 whatever the body held
    // before.
    body.modelSize = 0.1f;
    if (version >= 9) {
        stream.readFloat(body.modelSize);
    }
    // The index is reset for every version, while the value keeps what the body held below version
    // 11.
    for (AttachmentSlot& slot : body.attachmentSlots) {
        slot.index = -1;
        if (version >= 11) {
            stream.readInt32(slot.index);
            stream.readFloat(slot.value);
        }
    }
    body.raceScale = 0.1f;
    if (version >= 12) {
        stream.readFloat(body.raceScale);
    }
    if (version >= 13) {
        stream.readInt32(body.identity.year);
        stream.readInt32(body.identity.month);
        stream.readInt32(body.identity.day);
        stream.readInt32(body.identity.number);
    }
    body.fromTemplate = false;
    body.templateCorners = VehicleBody::kDefaultCorners;
    if (version >= 14) {
        stream.readBool(body.fromTemplate);
        for (float& corner : body.templateCorners) {
            stream.readFloat(corner);
        }
    }
    // The reads since the mesh are not tested one by one; a failure among them shows up here.
    return stream.ok();
}
