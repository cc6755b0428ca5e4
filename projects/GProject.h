#pragma once
// The base of every kind of project. A project is one folder, under Projects/ while in use and
// under RecycleBin/ once thrown away; the folder's name gives the project's identity.
//
// The home screen and the project lists know a project only through this class: each kind
// overrides how it previews in a tile, how it flies between its tile and its editor, which
// projects it refers to, and what a new project writes.

#include "projects/DataFileGuard.h"
#include "projects/ProjectIdentity.h"
#include "ui/QuadBatch.h"

#include <cstdint>
#include <filesystem>
#include <string>

struct ProjectLists;

enum class ProjectKind {
    RaceTrack, // GMapProject
    Vehicle,   // G3DModelProject: vehicles, building models and saved sculptures
    Sculpt,    // GSculptProject, while it is being sculpted
    Texture,   // GTextureProject: extra pictures for the height editor
};

class GProject {
public:
    explicit GProject(ProjectKind kind) : kind(kind) {}
    virtual ~GProject() = default;
    GProject(const GProject&) = delete;
    GProject& operator=(const GProject&) = delete;

    // Whether drawPreview draws the project live; such a preview clears its rectangle to white.
    virtual bool hasLivePreview() const { return false; }
    // Moves the preview camera on by `elapsed` seconds and draws the project into a screen
    // rectangle (logical units); the base draws nothing.
    virtual void drawPreview(float elapsed, const ViewportRect& rect);
    // The preview moves faster while the mouse is over the project's tile.
    virtual void setPreviewHovered(bool) {}
    // The flight between the tile and the editor, started by the project's editor: how far it
    // has come (0..1), and one frame of it, drawn; true once it has ended. A kind without a
    // flight ends at once.
    virtual float flightProgress() const { return 0.0f; }
    virtual bool advanceFlight(float) { return true; }

    // Finds the projects this one refers to in the lists (a track its buildings' models).
    virtual void linkProjects(ProjectLists&) {}
    // Sets inUse on the projects this one uses.
    virtual void markProjectsInUse() {}
    // Writes the project's data file, and its picture files; false when one could not be
    // written (the old file is then whole). Gestures save through saveAfterGesture.
    [[nodiscard]] virtual bool saveData() { return true; }
    [[nodiscard]] virtual bool savePictures() { return true; }

    // Sets both folder paths from the folder name: baseFolder()/Projects/name and
    // baseFolder()/RecycleBin/name.
    void setFolder(const std::string& folderName, bool inProjects);
    // projectsPath while the project is in Projects/, else recycleBinPath.
    const std::filesystem::path& currentFolder() const;
    // A file of the project's current folder.
    std::filesystem::path fileInFolder(const char* fileName) const;
    std::string folderName() const;
    // False for a project made by a newer Quillory, whose files are never written.
    bool mayWriteFiles() const { return !dataFile.madeByNewerQuillory(); }
    // What the child calls a project of this kind: "track", "vehicle", ...
    const char* kindNoun() const;

    ProjectIdentity identity() const { return {year, month, day, number}; }
    void setIdentity(const ProjectIdentity& id);

    const ProjectKind kind;
    std::int32_t year = 0; // identity: the folder's date ...
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t number = 0;            // ... and its serial number of that day
    bool inProjects = true;             // under Projects/ (true) or RecycleBin/ (false)
    bool inUse = false;                 // another project uses it (a track stands it as a building)
    std::filesystem::path projectsPath; // the folder when in Projects/
    std::filesystem::path recycleBinPath; // the folder when in RecycleBin/
    DataFileGuard dataFile; // what the listing found in metaData.mdt; guards writing over it
};
