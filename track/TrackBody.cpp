/*
 * Seeds a body with copies of the track's own fields; buildings are not copied, so that list
 * starts empty.
 */
#include "track/TrackBody.h"

#include "track/GMapProject.h"

TrackBody::TrackBody(const GMapProject& track)
    : repeatingTile(track.repeatingTile), heightsRepeating(track.heightsRepeating),
      heightsSingle(track.heightsSingle), roadMask(track.roadMask),
      vehicleStates(track.vehicleStates), onePlayer(track.onePlayer), hasRecord(track.hasRecord),
      recordLapTime(track.recordLapTime), route(track.route) {}
