/*
 * Counts phrases in a text, or in the standard error captured while a function runs.
 */
#include "support/SaveMessages.h"

#include <gtest/gtest.h>

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search goes on behind each match, so "aa" stands twice in "aaaa". `part` must not be
    // empty, or the search would never advance.
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

std::size_t messagesWhile(const std::string& phrase, const std::function<void()>& gestures) {
    testing::internal::CaptureStderr();
    gestures();
    const std::string messages = testing::internal::GetCapturedStderr();
    return occurrences(messages, phrase);
}

std::size_t saveFailuresToldWhile(const std::function<void()>& gestures) {
    return messagesWhile("could not be saved", gestures);
}
