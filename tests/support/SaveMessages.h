#pragma once
// Counts how often the child is told that work could not be saved while some gestures run.

#include <cstddef>
#include <functional>

// Runs `gestures` with message boxes going to standard error, and counts the save failures
// they told.
std::size_t saveFailuresToldWhile(const std::function<void()>& gestures);
