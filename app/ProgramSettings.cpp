#include "app/ProgramSettings.h"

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
