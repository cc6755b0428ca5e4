/*
 * Keeps nested allowances as a chain whose innermost member is in force; each destructor restores
 * the enclosing one, so they must end in reverse order of creation.
 */
#include "gfx/TriangleAllowance.h"

#include <algorithm>

namespace {

SharedTriangleAllowance* inForce = nullptr;

} // namespace

SharedTriangleAllowance::SharedTriangleAllowance(std::int64_t triangles)
    : left(std::max<std::int64_t>(0, triangles)), enclosing(inForce) {
    inForce = this;
}

SharedTriangleAllowance::~SharedTriangleAllowance() {
    inForce = enclosing;
}

std::int64_t triangleAllowance(std::int64_t ownBudget) {
    return inForce == nullptr ? ownBudget : std::min(ownBudget, inForce->left);
}

void spendTriangles(std::int64_t sent) {
    if (inForce != nullptr) {
        // Stops at zero: 100 left and 250 sent leaves 0, not -150.
        inForce->left = std::max<std::int64_t>(0, inForce->left - sent);
    }
}
