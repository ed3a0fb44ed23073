#pragma once
// Component-wise comparison of vectors.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/math.hpp"

namespace tumbo_test {

/// Each component of `got` within `tolerance` of `want`; `why` names the check.
inline void ExpectNear(engine::Vector3 got, engine::Vector3 want, const std::string& why,
                       float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance) << why;
  EXPECT_NEAR(got.y, want.y, tolerance) << why;
  EXPECT_NEAR(got.z, want.z, tolerance) << why;
}

}  // namespace tumbo_test
