#pragma once
// Saving a file the user chose (a competition picture), and telling the user, once and plainly,
// when it could not be saved. Writes are atomic, so an old file of that name is then untouched;
// the program carries on either way.

#include "platform/FileChooser.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Shows one message box saying that `what` ("competition picture") could not be saved to
// `path`, with what the child can do about it.
void reportSaveFailure(const std::string& what, const std::filesystem::path& path);

// Shows the save dialog, then writes the chosen file with `write`. A failed write is reported
// with reportSaveFailure. The path written, or nothing when the dialog was cancelled or the
// write failed.
std::optional<std::filesystem::path>
saveToChosenFile(const FileDialogRequest& request, FileChooser& chooser, const std::string& what,
                 const std::function<bool(const std::filesystem::path&)>& write);
