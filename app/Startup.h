#pragma once
// Start-up in its fixed order (base folder, metrics, window and GL, clock, pointers, the batch
// and scratch areas, the application, first layout), then the frame loop.

#include "app/CommandLine.h"

// Returns the process exit code.
int runQuillory(const CommandLineOptions& options);
