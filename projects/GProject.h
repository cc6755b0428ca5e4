#pragma once
// The base of every kind of project. A project is one folder, under Projects/ while in use and
// under RecycleBin/ once thrown away; the folder's name gives the project's identity.

#include "projects/ProjectIdentity.h"

#include <cstdint>
#include <filesystem>
#include <string>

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

    // Draws a live view of the project into a screen rectangle (logical units); the base draws
    // nothing.
    virtual void drawPreview(float elapsed, int left, int top, int right, int bottom);

    // Sets both folder paths from the folder name: baseFolder()/Projects/name and
    // baseFolder()/RecycleBin/name.
    void setFolder(const std::string& folderName, bool inProjects);
    // projectsPath while the project is in Projects/, else recycleBinPath.
    const std::filesystem::path& currentFolder() const;
    // A file of the project's current folder.
    std::filesystem::path fileInFolder(const char* fileName) const;
    std::string folderName() const;

    ProjectIdentity identity() const { return {year, month, day, number}; }
    void setIdentity(const ProjectIdentity& id);

    const ProjectKind kind;
    std::int32_t year = 0; // identity: the folder's date ...
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t number = 0;              // ... and its serial number of that day
    bool inProjects = true;               // under Projects/ (true) or RecycleBin/ (false)
    std::filesystem::path projectsPath;   // the folder when in Projects/
    std::filesystem::path recycleBinPath; // the folder when in RecycleBin/
};
