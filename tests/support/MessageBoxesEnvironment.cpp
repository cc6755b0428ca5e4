// No test may wait for someone to press OK: from the first test on, every message box the
// program shows is written to standard error, where tests that count messages read it. Without
// this a test would pass only because the machine happens to lack what a real box needs.

#include "platform/MessageBox.h"

#include <gtest/gtest.h>

namespace {

class MessageBoxesEnvironment : public ::testing::Environment {
public:
    void SetUp() override { setMessageBoxesToStandardError(true); }
};

const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new MessageBoxesEnvironment);

} // namespace
