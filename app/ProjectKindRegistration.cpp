/*
 * Gives each kind of project folder a pair of functions, one that opens an existing folder and one
 * that makes a new one, and hands the pairs to the registry. A vehicle folder can become either of
 * two classes: on opening, the folder's content decides, on creation the caller's NewProject value
 * does.
 */
#include "app/ProjectKindRegistration.h"

#include "platform/BaseFolder.h"
#include "projects/GTextureProject.h"
#include "projects/ProjectKinds.h"
#include "sculpt/GSculptProject.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

namespace {

std::unique_ptr<GProject> listedTrack(ProjectLists& lists, const std::string& name,
                                      bool inProjects) {
    auto track = std::make_unique<GMapProject>(&lists);
    track->openExisting(name, inProjects);
    return track;
}

// The NewProject value is ignored, as there is one kind of new track.
std::unique_ptr<GProject> createdTrack(ProjectLists& lists, const std::string& name, NewProject) {
    auto track = std::make_unique<GMapProject>(&lists);
    track->createNew(name);
    return track;
}

// A vehicle folder that keeps a relief is a sculpture.
std::unique_ptr<GProject> listedVehicle(ProjectLists&, const std::string& name, bool inProjects) {
    // Asked before any object is made, because the answer picks the class. For "car" in the bin
    // the path is RecycleBin/car under the base folder.
    if (GSculptProject::folderHoldsRelief(baseFolder() / (inProjects ? "Projects" : "RecycleBin") /
                                          name)) {
        auto sculpture = std::make_unique<GSculptProject>();
        sculpture->openExisting(name, inProjects);
        return sculpture;
    }
    auto vehicle = std::make_unique<G3DModelProject>();
    vehicle->openExisting(name, inProjects);
    return vehicle;
}

std::unique_ptr<GProject> createdVehicle(ProjectLists&, const std::string& name, NewProject what) {
    // Any value other than sculpt ends in a 3D model; the flag given to createNew is true for
    // templateVehicle alone.
    if (what == NewProject::sculpt) {
        auto sculpture = std::make_unique<GSculptProject>();
        sculpture->createNew(name);
        return sculpture;
    }
    auto vehicle = std::make_unique<G3DModelProject>();
    vehicle->createNew(name, what == NewProject::templateVehicle);
    return vehicle;
}

// Texture pictures are only offered from Projects/; one in the recycle bin stays where it is,
// unlisted.
std::unique_ptr<GProject> listedTexture(ProjectLists&, const std::string& name, bool inProjects) {
    if (!inProjects) {
        // Whoever lists folders must expect null here.
        return nullptr;
    }
    auto texture = std::make_unique<GTextureProject>();
    texture->openExisting(name);
    return texture;
}

} // namespace

void registerProjectKinds() {
    registerProjectKind(FolderKind::RaceTrack, {&listedTrack, &createdTrack});
    registerProjectKind(FolderKind::Vehicle, {&listedVehicle, &createdVehicle});
    // Textures have no create function, so the second entry must be checked before it is called.
    registerProjectKind(FolderKind::Texture, {&listedTexture, nullptr});
}
