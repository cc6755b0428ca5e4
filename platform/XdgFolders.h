#pragma once
// Where a user's own files go on a Linux desktop: the XDG base folders. A variable counts only
// when it holds an absolute path; otherwise the folder under the home folder is used.
//
//   $XDG_DATA_HOME    or ~/.local/share   (the user's projects)
//   $XDG_CONFIG_HOME  or ~/.config        (the user's settings file)

#include <filesystem>
#include <optional>

// $HOME when it is an absolute path, else the home folder of the user's account; nothing when
// neither is known.
std::optional<std::filesystem::path> homeFolder();
std::optional<std::filesystem::path> xdgDataHome();
std::optional<std::filesystem::path> xdgConfigHome();

// The rule both follow: `value` is the variable's text (null when it is not set), `underHome`
// the fallback below `home`.
std::optional<std::filesystem::path> xdgFolder(const char* value,
                                               const std::optional<std::filesystem::path>& home,
                                               const char* underHome);
