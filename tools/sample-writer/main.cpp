// Writes the sample projects into the runtime folder's Projects/: each sample is made in a
// staging folder with the program's own project writers and moved into place only when no
// folder of its name is there yet, so a rebuild never touches a child's work.
//
// Usage: sample-writer SAMPLES_FOLDER RUNTIME_FOLDER
// Runs at build time without a display: it only ever works on pixel copies, never on the card.

#include "SampleProjects.h"

#include "platform/BaseFolder.h"
#include "platform/Folders.h"
#include "vehicle/G3DModelProject.h"

#include <cstdio>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Makes one sample in the staging folder and moves it into place; an existing folder wins.
bool place(const char* folder, const fs::path& projects,
           const std::function<bool(std::string&)>& write) {
    if (fs::exists(projects / folder)) {
        return true;
    }
    std::string error;
    if (!write(error)) {
        std::fprintf(stderr, "sample-writer: %s: %s\n", folder, error.c_str());
        return false;
    }
    if (!moveFolder(baseFolder() / "Projects" / folder, projects / folder)) {
        std::fprintf(stderr, "sample-writer: cannot move %s into %s\n", folder,
                     projects.string().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sample-writer SAMPLES_FOLDER RUNTIME_FOLDER\n");
        return 2;
    }
    const fs::path sources = argv[1];
    const fs::path runtime = argv[2];
    const fs::path projects = runtime / "Projects";
    // A dot folder is never listed as a project.
    const fs::path staging = runtime / ".sample-staging";
    removeFolderTree(staging);
    if (!ensureFolder(projects) || !ensureFolder(staging / "Projects")) {
        std::fprintf(stderr, "sample-writer: cannot make %s\n", projects.string().c_str());
        return 1;
    }
    setBaseFolder(staging);

    bool ok = true;
    // Every vehicle is made even when it is already there: the tracks need their models' sizes.
    std::vector<std::unique_ptr<G3DModelProject>> vehicles;
    std::map<std::string, G3DModelProject*> byFolder;
    for (const VehicleSample& sample : vehicleSamples()) {
        std::string error;
        std::unique_ptr<G3DModelProject> vehicle = makeVehicle(sample, sources, error);
        if (!vehicle) {
            std::fprintf(stderr, "sample-writer: %s: %s\n", sample.folder, error.c_str());
            ok = false;
            continue;
        }
        G3DModelProject* made = vehicle.get();
        byFolder[sample.folder] = made;
        vehicles.push_back(std::move(vehicle));
        ok = place(sample.folder, projects,
                   [made](std::string& why) { return writeVehicle(*made, why); }) &&
             ok;
    }
    for (const TrackSample& sample : trackSamples()) {
        ok = place(sample.folder, projects,
                   [&](std::string& why) { return writeTrack(sample, sources, byFolder, why); }) &&
             ok;
    }
    for (const TextureSample& sample : textureSamples()) {
        ok = place(sample.folder, projects,
                   [&](std::string& why) { return writeTexture(sample, why); }) &&
             ok;
    }
    removeFolderTree(staging);
    return ok ? 0 : 1;
}
