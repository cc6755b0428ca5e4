#pragma once
// What the program found in a project's data file (metaData.mdt) when it listed the project,
// and what must happen before that file is written over. A child's work is never lost to a file
// the program could not read:
//   - A file from a newer Quillory is never written: its project opens with its picture and
//     the defaults, and every change is refused (GestureSave tells the child why).
//   - A damaged or unreadable file is kept beside itself as "metaData.mdt.damaged" (the next
//     free "metaData.mdt.damaged.2", ... when that name is taken) before the first save puts a
//     new file in its place; the child is told once, after that save.
//   - A missing file (a project whose first save never happened) is simply written.

#include <filesystem>
#include <optional>
#include <string>

class ProjectStream;

class DataFileGuard {
public:
    enum class Found {
        Sound,   // read, or written by this run
        Missing, // nothing there
        Newer,   // a newer Quillory's stream
        Damaged, // there, but cut short, damaged, not a plain file, or unreadable
    };

    // Records what a read of `file` through `stream` found; `parsed` is whether the project
    // took it.
    void noteRead(const std::filesystem::path& file, const ProjectStream& stream, bool parsed);
    Found found() const { return state; }
    bool madeByNewerQuillory() const { return state == Found::Newer; }
    // Called before `file` is written: false when it must not be (a newer Quillory's file, or a
    // damaged one that could not be kept). A damaged file is kept aside first.
    bool prepareToWrite(const std::filesystem::path& file);
    // True the first time it is asked about a newer Quillory's file: the refusal is told once.
    bool firstRefusal();
    // The file name a damaged file was kept under, once, after the save that replaced it.
    std::optional<std::string> takeKeptName();

private:
    Found state = Found::Sound;
    std::optional<std::string> keptName; // kept and not told yet
    bool refusalTold = false;            // the child knows changes are not kept
};
