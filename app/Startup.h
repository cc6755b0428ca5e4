#pragma once
// Start-up in its fixed order (the script, the folders, the settings, the user's folder and its
// lock, metrics, window and GL, clock, pointers, the batch and scratch areas, the application,
// first layout), then the frame loop.
//
// Exit codes: 0 when the window is closed or the script ends; 2 for a malformed script; 1 when
// the program cannot start (its data cannot be read, another copy is open, no window).

#include "app/CommandLine.h"

// Returns the process exit code.
int runQuillory(const CommandLineOptions& options);
