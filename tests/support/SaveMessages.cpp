#include "support/SaveMessages.h"

#include "platform/MessageBox.h"

#include <gtest/gtest.h>

std::size_t messagesWhile(const std::string& phrase, const std::function<void()>& gestures) {
    setMessageBoxesToStandardError(true);
    testing::internal::CaptureStderr();
    gestures();
    const std::string messages = testing::internal::GetCapturedStderr();
    setMessageBoxesToStandardError(false);
    std::size_t count = 0;
    for (std::size_t at = messages.find(phrase); at != std::string::npos;
         at = messages.find(phrase, at + 1)) {
        ++count;
    }
    return count;
}

std::size_t saveFailuresToldWhile(const std::function<void()>& gestures) {
    return messagesWhile("could not be saved", gestures);
}
