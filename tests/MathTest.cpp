#include "gfx/Matrix4.h"

#include <gtest/gtest.h>

TEST(Math, placeholder) { EXPECT_TRUE(true); }
