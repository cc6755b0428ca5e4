#pragma once
// Counts the messages the program gives, in a text or while some gestures run, such as the ones
// telling the child that work could not be saved.

#include <cstddef>
#include <functional>
#include <string>

// How often `part` stands in `text`, counting runs that do not overlap.
std::size_t occurrences(const std::string& text, const std::string& part);

// Runs `gestures` and counts the messages containing `phrase` that they showed (in tests every
// message box goes to standard error).
std::size_t messagesWhile(const std::string& phrase, const std::function<void()>& gestures);

// The save failures told while `gestures` run.
std::size_t saveFailuresToldWhile(const std::function<void()>& gestures);
