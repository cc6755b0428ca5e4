#pragma once
// Where a user's own files go on a Linux desktop: the XDG base folders. A variable counts only
// when it holds an absolute path; otherwise the folder under the home folder is used.
//
//   $XDG_DATA_HOME    or ~/.local/share   (the user's projects)
//   $XDG_CONFIG_HOME  or ~/.config        (the user's settings file)
//   XDG_PICTURES_DIR of $XDG_CONFIG_HOME/user-dirs.dirs, or ~/Pictures (where saved pictures go)

#include <filesystem>
#include <optional>
#include <string_view>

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

// The user's pictures folder when it exists: the one user-dirs.dirs names, else ~/Pictures;
// else the home folder; nothing when no home is known.
std::optional<std::filesystem::path> picturesFolder();
// The folder the last XDG_PICTURES_DIR line of a user-dirs.dirs text names ("$HOME/..." or an
// absolute path, in double quotes); nothing when it names none.
std::optional<std::filesystem::path> picturesFolderIn(std::string_view userDirs,
                                                      const std::filesystem::path& home);
