/*
 * Holds one settings object for the whole process and hands it out by reference, so a change made
 * later is seen at the next read.
 */
#include "app/ProgramSettings.h"

#include "app/SettingsFile.h"

namespace {
ProgramSettings& storedSettings() {
    static ProgramSettings settings;
    return settings;
}
} // namespace

const ProgramSettings& programSettings() {
    return storedSettings();
}

void setProgramSettings(const ProgramSettings& settings) {
    storedSettings() = settings;
}

bool rememberPhotosAsTaken(bool asTaken, std::string* why) {
    storedSettings().photosAsTaken = asTaken;
    const std::filesystem::path& file = storedSettings().writtenTo;
    // With no file to write to, the change counts as a success.
    return file.empty() || writeSetting(file, kPhotosAsTakenSetting, asTaken ? "yes" : "no", why);
}
