/*
 * Saves and restores the stored settings as a bare run of values with no names or tags, so the
 * writer and the reader must name the same fields in the same order. Adding, removing or moving a
 * field on one side alone shifts every value after it.
 */
#include "track/VehicleState.h"

#include "projects/ProjectStream.h"

void VehicleState::writeSettings(ProjectStream& stream) const {
    stream.writeFloat(firstPersonLookDistance);
    stream.writeFloat(topSpeed);
    stream.writeFloat(firstPersonHeight);
    stream.writeFloat(thirdPersonHeight);
    stream.writeBool(firstPerson);
    stream.writeFloat(thirdPersonDistance);
    stream.writeFloat(thirdPersonElevation);
    stream.writeFloat(vehicleScale);
    stream.writeInt32(vehicleId.year);
    stream.writeInt32(vehicleId.month);
    stream.writeInt32(vehicleId.day);
    stream.writeInt32(vehicleId.number);
    stream.writeBool(vehicleChosen);
}

bool VehicleState::readSettings(ProjectStream& stream) {
    // Starting from a copy carries the fields that are not stored, such as track and lapTime,
    // through the whole-struct assignment at the end.
    VehicleState read = *this;
    stream.readFloat(read.firstPersonLookDistance);
    stream.readFloat(read.topSpeed);
    stream.readFloat(read.firstPersonHeight);
    stream.readFloat(read.thirdPersonHeight);
    stream.readBool(read.firstPerson);
    stream.readFloat(read.thirdPersonDistance);
    stream.readFloat(read.thirdPersonElevation);
    stream.readFloat(read.vehicleScale);
    stream.readInt32(read.vehicleId.year);
    stream.readInt32(read.vehicleId.month);
    stream.readInt32(read.vehicleId.day);
    stream.readInt32(read.vehicleId.number);
    stream.readBool(read.vehicleChosen);
    if (!stream.ok()) {
        return false;
    }
    *this = read;
    return true;
}
