#pragma once
// Screenshots of the test window, so that people can look at what a drawing test drew.

#include <string>

// Writes the window's pixels to QUILLORY_TEST_OUTPUT_DIR/<folder>/<name>.png; false when the
// file cannot be written.
bool saveScreenshot(const std::string& folder, const std::string& name);
