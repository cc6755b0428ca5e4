/*
 * Fits the shared competition page to a race track, handing it the track's texts, colour and
 * writer for the packed picture.
 */
#include "race/GMapCompetitionWidget.h"

#include "track/GMapProject.h"

namespace {

bool writePackedTrack(GProject& track, const std::filesystem::path& path) {
    // The downcast relies on the page's project coming in through setProject, which takes a
    // GMapProject.
    return static_cast<GMapProject&>(track).writePackedPicture(path);
}

constexpr CompetitionLook kTrackLook{"toEnterRaceTrack", "saveRaceTrack", Colour{20, 20, 20, 0},
                                     "Save racetrack file", &writePackedTrack};

} // namespace

GMapCompetitionWidget::GMapCompetitionWidget(ScreenHost& host_)
    : GCompetitionWidget(host_, kTrackLook) {}

void GMapCompetitionWidget::setProject(GMapProject* track) {
    GCompetitionWidget::setProject(track);
}
