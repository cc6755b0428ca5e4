#pragma once
// A modal message for the user with the caption and a warning icon.

#include <string>

void showMessageBox(const std::string& caption, const std::string& text);
// Non-interactive runs (scripted runs, tests) write message boxes to standard error instead of
// waiting for someone to press OK.
void setMessageBoxesToStandardError(bool toStandardError);
