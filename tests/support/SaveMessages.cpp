#include "support/SaveMessages.h"

#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <string>

std::size_t saveFailuresToldWhile(const std::function<void()>& gestures) {
    setMessageBoxesToStandardError(true);
    testing::internal::CaptureStderr();
    gestures();
    const std::string messages = testing::internal::GetCapturedStderr();
    setMessageBoxesToStandardError(false);
    std::size_t count = 0;
    for (std::size_t at = messages.find("could not be saved"); at != std::string::npos;
         at = messages.find("could not be saved", at + 1)) {
        ++count;
    }
    return count;
}
