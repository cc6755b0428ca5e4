#pragma once
// The sample projects shipped in the runtime folder, and how each is made with the project
// classes' own writers: vehicles (two of them the printed bug templates) with meshes traced
// from their drawings, race tracks ready to race on, and texture pictures for the height brush.

#include "TexturePainter.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

class G3DModelProject;

struct VehicleSample {
    const char* folder;  // project folder name, which is also its identity
    const char* drawing; // SVG in the samples folder
    int width;           // picture size in pixels, powers of two
    int height;
    float halfDepth; // depth of the half mesh at its thickest
    float modelSize; // size when placed on a landscape
};

struct HillSample {
    float x, z; // centre on the landscape
    float radius;
    float strength; // negative raises, positive lowers (the brush's sense)
};

struct PlacedModel {
    const char* vehicle; // folder of the model
    float x, z;          // where it stands on the landscape
    float personSize;    // a person's height on the landscape, as the placing tool sets it
    float bearing;       // degrees
};

struct RouteSample {
    float x, z;
};

struct TrackSample {
    const char* folder;
    const char* drawing;            // SVG; its element "road" alone is the road
    bool repeating;                 // the landscape repeats
    std::vector<RouteSample> route; // start, nine checkpoints, finish
    std::vector<HillSample> hills;
    std::vector<PlacedModel> buildings;
    const char* secondVehicle; // player 2's vehicle folder
};

struct TextureSample {
    const char* folder;
    TextureKind kind;
};

const std::vector<VehicleSample>& vehicleSamples();
const std::vector<TrackSample>& trackSamples();
const std::vector<TextureSample>& textureSamples();

// Each makes the project in baseFolder()/Projects/<folder>; false with a reason on failure.
std::unique_ptr<G3DModelProject>
makeVehicle(const VehicleSample& sample, const std::filesystem::path& sources, std::string& error);
bool writeVehicle(G3DModelProject& vehicle, std::string& error);
bool writeTrack(const TrackSample& sample, const std::filesystem::path& sources,
                const std::map<std::string, G3DModelProject*>& vehicles, std::string& error);
bool writeTexture(const TextureSample& sample, std::string& error);
