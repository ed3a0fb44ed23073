/*
 * Feeds angles, orientations and pan positions to a Delimitor and compares what it lets through.
 * ClampAngle is tested on its own first, then used to bring the Euler angles of limited rotations
 * into a comparable range. The two Limit overloads share the elasticity setting: without it a
 * value is cut at the limit, with it the value moves part of the way back, by an amount that
 * depends on the last frame time. The fixture therefore plays a frame before any limit is applied.
 */
#include "game/cameras/delimitor.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/transform.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::Vector2;
using Oskavel::Tools::Delimitor;

struct WrapCase {
  float in, out;
};

class ClampAngle : public testing::TestWithParam<WrapCase> {};

// One turn of 360 is taken off or added when the whole-number part lies beyond 180 either way. So
// 180.5 stays, as its whole part is 180, while 181 becomes -179. It happens once: 600 becomes 240,
// which is still outside the half turn.
TEST_P(ClampAngle, WrapsOnceByTheWholeNumberPart) {
  EXPECT_FLOAT_EQ(Delimitor::ClampAngle(GetParam().in), GetParam().out) << GetParam().in;
}

INSTANTIATE_TEST_SUITE_P(Cases, ClampAngle,
                         testing::Values(WrapCase{270, -90}, WrapCase{180.5f, 180.5f}, WrapCase{181, -179},
                                         WrapCase{-180.5f, -180.5f}, WrapCase{-181, 179}, WrapCase{359, -1},
                                         WrapCase{0, 0}, WrapCase{600, 240}, WrapCase{-600, -240}));

class DelimitorTest : public tumbo_test::WorldTest {
 protected:
  DelimitorTest() {
    limits = world().CreateGameObject("Limits")->AddComponent<Delimitor>();
    Step(1, 0.02f);  // the frame time elasticity reads
  }
  Delimitor* limits = nullptr;
};

// The four limits are positive amounts: up bounds positive pitch, down negative pitch, right
// positive yaw and left negative yaw.
struct AngleCase {
  const char* name;
  float up, down, left, right;
  bool circular, around, elastic;
  float ownYaw;
  float pitch, yaw;          // asked
  float wantPitch, wantYaw;  // got, as ClampAngle reads them
};

class LimitRotation : public DelimitorTest, public testing::WithParamInterface<AngleCase> {};

// Yaw is limited as a difference from the component's own yaw, taken the short way round. With an
// own yaw of 350, a request for 20 is 30 to the right; it is cut to 20, and 350 + 20 comes out as
// 10.
TEST_P(LimitRotation, ClampsPitchAndYawAroundItsOwnOrientation) {
  const AngleCase& c = GetParam();
  limits->up = c.up;
  limits->down = c.down;
  limits->left = c.left;
  limits->right = c.right;
  limits->circular = c.circular;
  limits->around = c.around;
  limits->useElasticity = c.elastic;
  limits->elasticity = 5;
  limits->transform().SetRotation(engine::Euler(0, c.ownYaw, 0));
  // The names cross over: the field circular is read by Spherical(), which frees pitch and yaw,
  // and the field around by Circular(), which frees yaw alone.
  EXPECT_EQ(limits->Spherical(), c.circular);
  EXPECT_EQ(limits->Circular(), c.around);
  // Each request carries a roll of 25 degrees, so the roll check below shows that Limit drops it.
  const engine::Vector3 got = engine::EulerAngles(limits->Limit(engine::Euler(c.pitch, c.yaw, 25)));
  EXPECT_NEAR(Delimitor::ClampAngle(got.x), c.wantPitch, 1e-3f) << "pitch";
  EXPECT_NEAR(Delimitor::ClampAngle(got.y), c.wantYaw, 1e-3f) << "yaw";
  EXPECT_NEAR(Delimitor::ClampAngle(got.z), 0, 1e-3f) << "no roll";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LimitRotation,
    testing::Values(AngleCase{"PitchCutToUp", 10, 10, 20, 20, false, false, false, 0, 30, 0, 10, 0},
                    AngleCase{"PitchCutToDown", 10, 10, 20, 20, false, false, false, 0, -30, 5, -10, 5},
                    AngleCase{"YawCutRight", 10, 10, 20, 30, false, false, false, 0, 0, 50, 0, 30},
                    AngleCase{"YawCutLeft", 10, 10, 20, 30, false, false, false, 0, 0, -50, 0, -20},
                    AngleCase{"InsideKept", 10, 10, 20, 30, false, false, false, 0, 5, -15, 5, -15},
                    AngleCase{"CircularLiftsBoth", 10, 10, 20, 20, true, true, false, 0, 30, 50, 30, 50},
                    AngleCase{"AroundLiftsYaw", 10, 10, 20, 20, false, true, false, 0, 30, 50, 10, 50},
                    AngleCase{"AroundItsOwnYaw", 10, 10, 20, 20, false, false, false, 90, 0, 130, 0, 110},
                    AngleCase{"OwnYawAcrossTheWrap", 10, 10, 20, 20, false, false, false, 350, 0, 20, 0, 10},
                    // A tenth of the way from 30 towards 10 at elasticity 5 and 0.02 s.
                    AngleCase{"ElasticPullsBack", 10, 10, 20, 20, false, false, true, 0, 30, 0, 28, 0}),
    [](const testing::TestParamInfo<AngleCase>& info) { return std::string(info.param.name); });

struct PanCase {
  const char* name;
  bool elastic;
  Vector2 asked, want;
};

class LimitPosition : public DelimitorTest, public testing::WithParamInterface<PanCase> {};

TEST_P(LimitPosition, ClampsIntoBoundsOrPullsBackFromTheMargins) {
  const PanCase& c = GetParam();
  // The rectangle is x, y, width, height, so it spans -1 to 1 in x and -2 to 2 in y.
  limits->bounds = {-1, -2, 2, 4};
  // Margins beyond the bounds in the order low x, low y, high x, high y. For ElasticLow they allow
  // -1.5 and -2.25; a tenth of the 0.5 and 0.25 overshoot is then taken back, giving -1.45 and
  // -2.225.
  limits->limits = {0.5f, 0.25f, 1, 2};
  limits->useElasticity = c.elastic;
  limits->elasticity = 5;
  const Vector2 got = limits->Limit(c.asked);
  EXPECT_NEAR(got.x, c.want.x, 1e-4f);
  EXPECT_NEAR(got.y, c.want.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LimitPosition,
    testing::Values(PanCase{"Inside", false, {0.5f, 1}, {0.5f, 1}}, PanCase{"CutHigh", false, {3, 5}, {1, 2}},
                    PanCase{"CutLow", false, {-3, -5}, {-1, -2}},
                    PanCase{"ElasticInside", true, {0.5f, 1}, {0.5f, 1}},
                    // Margins first (x to 2, y to 4), then a tenth of the way back to the bounds.
                    PanCase{"ElasticHigh", true, {3, 5}, {1.9f, 3.8f}},
                    PanCase{"ElasticLow", true, {-3, -5}, {-1.45f, -2.225f}}),
    [](const testing::TestParamInfo<PanCase>& info) { return std::string(info.param.name); });

}  // namespace
