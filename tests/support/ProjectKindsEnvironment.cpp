// Every test process knows the kinds of project before any test lists a folder, as the
// application does when it starts.

#include "app/ProjectKindRegistration.h"

#include <gtest/gtest.h>

namespace {

class ProjectKindsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { registerProjectKinds(); }
};

const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ProjectKindsEnvironment);

} // namespace
