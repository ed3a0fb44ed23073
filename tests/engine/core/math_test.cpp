/*
 * Pins the edge cases of the math helpers: vectors too short to normalise, clamps with swapped
 * bounds, index wrapping, half-way rounding and the Euler angle convention.
 */
#include "engine/core/math.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Math, ShortVectorsNormaliseToZero) {
  EXPECT_EQ(Normalized(Vector3{1e-6f, 0, 0}), (Vector3{0, 0, 0}));
  EXPECT_FLOAT_EQ(glm::length(Normalized(Vector3{3, 4, 0})), 1.0f);
  EXPECT_EQ(Atan2(0.0f, 0.0f), 0.0f);
  EXPECT_EQ(Atan2(-0.0f, -0.0f), 0.0f);
}

TEST(Math, ClampTakesAnyBounds) {
  struct Case { float v, lo, hi, want; };
  // With swapped bounds the low bound is tested first: 0.5 in 1..0 is below 1 and gives 1, while 2
  // passes that test, exceeds 0 and gives 0.
  for (const Case c : {Case{5, 0, 1, 1}, Case{-1, 0, 1, 0}, Case{0.5f, 0, 1, 0.5f}, Case{0.5f, 1, 0, 1},
                       Case{2, 1, 0, 0}, Case{-2, 1, 0, 1}}) {
    EXPECT_EQ(Clamp(c.v, c.lo, c.hi), c.want) << c.v << " in " << c.lo << ".." << c.hi;
  }
}

TEST(Math, RemaindersWrapIntoTheList) {
  EXPECT_EQ(WrapIndex(-1, 3), 2);
  EXPECT_EQ(WrapIndex(3, 3), 0);
  EXPECT_EQ(WrapIndex(-4, 3), 2);
  EXPECT_EQ(WrapIndex(5, 0), 0);
  EXPECT_EQ(RoundHalfEven(2.5f), 2.0f);
  EXPECT_EQ(RoundHalfEven(3.5f), 4.0f);
}

TEST(Math, EulerAnglesRoundTripInZxyOrder) {
  for (const Vector3 e : {Vector3{10, 20, 30}, Vector3{80, 190, 5}, Vector3{0, 270, 0}, Vector3{330, 45, 120}}) {
    const Vector3 back = EulerAngles(Euler(e));
    const Quaternion q1 = Euler(e);
    const Quaternion q2 = Euler(back);
    // One rotation has several angle triples and two quaternions, q and -q, so the test compares
    // the absolute dot product instead of the angles.
    EXPECT_NEAR(std::fabs(glm::dot(q1, q2)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
  // Left-handed, Y up: turning 90 degrees about Y takes forward to right.
  const Vector3 r = Euler(0, 90, 0) * Vectors::forward;
  EXPECT_NEAR(r.x, 1, 1e-5f);
  EXPECT_NEAR(r.z, 0, 1e-5f);
  const Vector3 e = EulerAngles(Euler(0, -90, 0));
  EXPECT_NEAR(e.y, 270, 1e-3f);
}

}  // namespace
}  // namespace engine
