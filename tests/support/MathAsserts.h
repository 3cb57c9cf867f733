#pragma once
// Component-wise comparisons of engine vectors for tests.
#include <gtest/gtest.h>

#include "platform/math/Vector3.h"

namespace mp_test {

inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace mp_test
