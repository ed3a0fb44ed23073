// Extensions_Vector2, Extensions_Vector3 and Extensions_String.
#include "toolkit/core/extensions_vector.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "support/expect_near.hpp"
#include "toolkit/core/extensions_string.hpp"

namespace {

using engine::Vector2;
using engine::Vector3;
using Oskavel::Tools::Extensions::Extensions_String;
using Oskavel::Tools::Extensions::Extensions_Vector2;
using Oskavel::Tools::Extensions::Extensions_Vector3;

TEST(Extensions_Vector2, LocalAngleLiesInTheHalfOpenRange) {
  struct Case {
    Vector2 v;
    float degrees;
  };
  // The range leaves out -180 and includes 180. A plain atan2 gives -180 degrees for (-1, -0.0),
  // so that direction has to be brought to 180. The zero vector has no direction and reads 0.
  for (const Case& c : {Case{{1, 0}, 0}, Case{{0, 1}, 90}, Case{{-1, 0}, 180}, Case{{-1, -0.0f}, 180},
                        Case{{0, -1}, -90}, Case{{-1, -1}, -135}, Case{{-1, 1e-7f}, 180}, Case{{0, 0}, 0}}) {
    const float got = Extensions_Vector2::LocalAngle(c.v);
    EXPECT_NEAR(got, c.degrees, 1e-4f) << c.v.x << ", " << c.v.y;
    EXPECT_GT(got, -180.0f) << c.v.x << ", " << c.v.y;
    EXPECT_LE(got, 180.0f) << c.v.x << ", " << c.v.y;
    const float rad = Extensions_Vector2::LocalAngleRad(c.v);
    EXPECT_NEAR(rad, c.degrees * engine::kDeg2Rad, 1e-5f) << c.v.x << ", " << c.v.y;
    // The radian form keeps the same open lower end.
    EXPECT_GT(rad, -engine::kPi) << c.v.x << ", " << c.v.y;
  }
}

TEST(Extensions_Vector2, RotatesCounterClockwiseAndComparesByDistance) {
  // A quarter turn takes (2, 0) to (0, 2), so positive degrees turn counter-clockwise. Turning (1,
  // 1) by -45 puts it on the x axis with its length, the square root of 2, kept.
  const Vector2 r = Extensions_Vector2::Rotate({2, 0}, 90);
  EXPECT_NEAR(r.x, 0, 1e-6f);
  EXPECT_NEAR(r.y, 2, 1e-6f);
  const Vector2 back = Extensions_Vector2::Rotate({1, 1}, -45);
  EXPECT_NEAR(back.x, std::sqrt(2.0f), 1e-6f);
  EXPECT_NEAR(back.y, 0, 1e-6f);
  // (3, 4) lies exactly 5 away and a limit of 5 accepts it, so the limit is inclusive. The same
  // holds for (2, 3, 6) at distance 7.
  EXPECT_TRUE(Extensions_Vector2::Approximate({0, 0}, {3, 4}, 5));
  EXPECT_FALSE(Extensions_Vector2::Approximate({0, 0}, {3, 4}, 4.99f));
  EXPECT_TRUE(Extensions_Vector3::Approximate({0, 0, 0}, {2, 3, 6}, 7));
  EXPECT_FALSE(Extensions_Vector3::Approximate({0, 0, 0}, {2, 3, 6}, 6.99f));
}

TEST(Extensions_Vector3, SwizzlesReadAndReplaceComponents) {
  const Vector3 v{1, 2, 3};
  EXPECT_EQ(Extensions_Vector3::xy(v), (Vector2{1, 2}));
  EXPECT_EQ(Extensions_Vector3::xz(v), (Vector2{1, 3}));
  // With extra numbers the call returns a changed copy: xy keeps z at 3, xz keeps y at 2, and v
  // itself stays as it is.
  EXPECT_EQ(Extensions_Vector3::xy(v, 7, 8), (Vector3{7, 8, 3}));
  EXPECT_EQ(Extensions_Vector3::xz(v, 7, 9), (Vector3{7, 2, 9}));
  EXPECT_EQ(Extensions_Vector3::xyz(v, 4, 5, 6), (Vector3{4, 5, 6}));
}

TEST(Extensions_String, RemoveWhitespaceDropsEveryKindAnywhere) {
  struct Case {
    const char* input;
    const char* want;
  };
  // Multi-byte whitespace goes as a whole while other multi-byte characters stay. Incomplete
  // sequences are kept, yet the plain space after one is still dropped. The last expected text is
  // split in two because the b of "byte" would otherwise be read as part of the hex escape.
  for (const Case& c :
       {Case{" a\tb\nc\r\nd  ", "abcd"}, Case{"\v\f", ""}, Case{"", ""}, Case{"no-space", "no-space"},
        Case{"caf\xC3\xA9\xC2\xA0ol\xE2\x80\x83\xE3\x80\x80\xE2\x80\xA8!", "caf\xC3\xA9ol!"},
        Case{"\xE2\x80\x8B", "\xE2\x80\x8B"},
        Case{"bad\xC3 byte\xE2\x80",
             "bad\xC3"
             "byte\xE2\x80"}}) {
    EXPECT_EQ(Extensions_String::RemoveWhitespace(c.input), c.want) << c.input;
  }
}

}  // namespace
