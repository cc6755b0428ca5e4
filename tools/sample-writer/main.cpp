// Writes the sample projects afresh into OUTPUT_FOLDER/Projects (what an installation ships),
// then copies each sample that RUNTIME_FOLDER/Projects lacks into it, so that a rebuild never
// touches a child's work in the runnable folder.
//
// Usage: sample-writer SAMPLES_FOLDER OUTPUT_FOLDER RUNTIME_FOLDER
// Runs at build time without a display: it only ever works on pixel copies, never on the card.

#include "SampleProjects.h"

#include "platform/BaseFolder.h"
#include "platform/Folders.h"
#include "projects/ProjectFolders.h"
#include "vehicle/G3DModelProject.h"

#include <cstdio>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Makes one sample in the output folder's Projects/; false after saying why.
bool make(const char* folder, const std::function<bool(std::string&)>& write) {
    std::string error;
    if (!write(error)) {
        std::fprintf(stderr, "sample-writer: %s: %s\n", folder, error.c_str());
        return false;
    }
    return true;
}

bool writeSamples(const fs::path& sources) {
    bool ok = true;
    // The tracks need their vehicles' sizes, so the vehicles stay in memory.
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
        ok = make(sample.folder, [made](std::string& why) { return writeVehicle(*made, why); }) &&
             ok;
    }
    for (const TrackSample& sample : trackSamples()) {
        ok = make(sample.folder,
                  [&](std::string& why) { return writeTrack(sample, sources, byFolder, why); }) &&
             ok;
    }
    for (const TextureSample& sample : textureSamples()) {
        ok = make(sample.folder, [&](std::string& why) { return writeTexture(sample, why); }) && ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: sample-writer SAMPLES_FOLDER OUTPUT_FOLDER RUNTIME_FOLDER\n");
        return 2;
    }
    const fs::path sources = argv[1];
    const fs::path output = argv[2];
    const fs::path runtimeProjects = fs::path(argv[3]) / "Projects";
    const fs::path samples = output / "Projects";
    removeFolderTree(samples);
    if (!ensureFolder(samples) || !ensureFolder(runtimeProjects)) {
        std::fprintf(stderr, "sample-writer: cannot make %s and %s\n", samples.c_str(),
                     runtimeProjects.c_str());
        return 1;
    }
    setBaseFolder(output);
    if (!writeSamples(sources)) {
        return 1;
    }
    for (const std::string& folder : listSubfolders(samples)) {
        if (!isFolder(runtimeProjects / folder) &&
            !copyProjectFolder(samples / folder, runtimeProjects)) {
            std::fprintf(stderr, "sample-writer: cannot copy %s into %s\n", folder.c_str(),
                         runtimeProjects.c_str());
            return 1;
        }
    }
    return 0;
}
