#pragma once
// The program settings of one test; the settings that held before come back after it.

#include "app/ProgramSettings.h"

class SettingsGuard {
public:
    explicit SettingsGuard(const ProgramSettings& settings) : previous(programSettings()) {
        setProgramSettings(settings);
    }
    ~SettingsGuard() { setProgramSettings(previous); }
    SettingsGuard(const SettingsGuard&) = delete;
    SettingsGuard& operator=(const SettingsGuard&) = delete;

private:
    ProgramSettings previous;
};
