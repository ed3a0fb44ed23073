/*
 * Checks how an animation curve is evaluated, wrapped outside its keys, edited and loaded from a
 * scene file. The first tests build curves in memory and compare Evaluate with tables of
 * hand-worked values, then change the key list and check its order. The last two go through
 * CurveFiles, which writes a scene whose CurveHolder component carries the curve. That scene has
 * to be written before LoadSceneNow reads it.
 */
#include "engine/animation/curve.hpp"

#include <gtest/gtest.h>

#include "engine/core/error.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;

// As an out tangent this makes the segment hold its left value until the right key's time, with no
// blending.
constexpr float kInf = AnimationCurve::kStepTangent;

struct HermiteCase {
  const char* name;
  AnimationCurve curve;
  float time;
  float expected;
};

// Expected values worked by hand from h00..h11 at s = (t - t0) / d.
TEST(AnimationCurveEvaluate, MatchesHandComputedHermiteValues) {
  // A Keyframe lists time, value, in tangent and out tangent. The segment lasts d = 2, which
  // multiplies both tangents: at time 1, s = 0.5 and the value is 0.125*2*2 + 0.5*1 - 0.125*2*(-1)
  // = 1.25.
  const AnimationCurve tangents({Keyframe{0, 0, 0, 2}, Keyframe{2, 1, -1, 0}});
  // The second segment runs from 1 to 3, so time 2 is its middle, where flat tangents give the
  // mean of 2 and 0.
  const AnimationCurve threeKeys({Keyframe{0, 0, 0, 0}, Keyframe{1, 2, 0, 0}, Keyframe{3, 0, 0, 0}});
  const HermiteCase cases[] = {
      {"flat ends, middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"flat ends, quarter: 3s^2 - 2s^3", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
      {"tangents scaled by the segment's length, middle", tangents, 1.0f, 1.25f},
      {"tangents scaled by the segment's length, quarter", tangents, 0.5f, 0.8125f},
      {"first key", tangents, 0.0f, 0.0f},
      {"last key", tangents, 2.0f, 1.0f},
      {"middle key", threeKeys, 1.0f, 2.0f},
      {"second segment", threeKeys, 2.0f, 1.0f},
      {"linear helper is a straight line", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
      {"linear helper, offset range", AnimationCurve::Linear(1, 3, 3, -1), 2.5f, 0.0f},
      {"constant helper", AnimationCurve::Constant(0, 1, 3), 0.7f, 3.0f},
      {"step tangent holds the left value", AnimationCurve({Keyframe{0, 1, 0, kInf}, Keyframe{1, 5, 0, 0}}),
       0.99f, 1.0f},
      {"step tangent reaches the right key at its time",
       AnimationCurve({Keyframe{0, 1, 0, kInf}, Keyframe{1, 5, 0, 0}}), 1.0f, 5.0f},
  };
  for (const HermiteCase& c : cases) {
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
  }
}

struct WrapCase {
  WrapMode mode;
  float time;
  float expected;
};

// Loop folds the offset from the first key by the range's length, 2; PingPong folds it by 4 and
// mirrors the second half. Time 6.25 has offset 5.25, which loops to 1.25. Time 3.5 has offset
// 2.5, which PingPong turns into 4 - 2.5 = 1.5. Negative offsets fold upwards: -4.5 loops to 1.5.
TEST(AnimationCurveEvaluate, WrapsBeforeAndAfterTheKeys) {
  // value = time - 1 over [1, 3]
  const WrapCase cases[] = {
      {WrapMode::Clamp, 0.0f, 0.0f},     {WrapMode::Clamp, 3.5f, 2.0f},    {WrapMode::Loop, 3.5f, 0.5f},
      {WrapMode::Loop, 6.25f, 1.25f},    {WrapMode::Loop, 0.5f, 1.5f},     {WrapMode::Loop, -3.5f, 1.5f},
      {WrapMode::PingPong, 3.5f, 1.5f},  {WrapMode::PingPong, 5.5f, 0.5f}, {WrapMode::PingPong, 0.5f, 0.5f},
      {WrapMode::PingPong, -1.5f, 1.5f},
  };
  for (const WrapCase& c : cases) {
    AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 2);
    curve.preWrapMode = c.mode;
    curve.postWrapMode = c.mode;
    EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f)
        << "mode " << static_cast<int>(c.mode) << " at " << c.time;
  }
  // The loop above uses one mode on both sides, so it could not tell if the two were swapped.
  AnimationCurve mixed = AnimationCurve::Linear(1, 0, 3, 2);
  mixed.preWrapMode = WrapMode::Clamp;
  mixed.postWrapMode = WrapMode::Loop;
  EXPECT_FLOAT_EQ(mixed.Evaluate(-4), 0) << "before the keys the pre mode applies";
  EXPECT_NEAR(mixed.Evaluate(4), 1, 1e-5f) << "after them the post mode";
}

TEST(AnimationCurveEvaluate, OneKeyIsConstantAndNoKeysIsZero) {
  const AnimationCurve single({Keyframe{2, 7, 3, 3}});
  for (float t : {-10.0f, 2.0f, 50.0f}) EXPECT_FLOAT_EQ(single.Evaluate(t), 7) << t;
  AnimationCurve looping = single;
  looping.postWrapMode = WrapMode::Loop;
  EXPECT_FLOAT_EQ(looping.Evaluate(9), 7) << "a zero-length range cannot wrap";
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
  EXPECT_EQ(AnimationCurve::Linear(1, 4, 1, 9).length(), 1) << "equal times give one key";
}

TEST(AnimationCurveKeys, StayInTimeOrderWithOneKeyPerTime) {
  AnimationCurve curve({Keyframe{2, 20, 0, 0}, Keyframe{0, 0, 0, 0}, Keyframe{2, 99, 0, 0}});
  ASSERT_EQ(curve.length(), 2) << "of keys at one time the first stays";
  EXPECT_FLOAT_EQ(curve.keys()[1].value, 20);
  EXPECT_EQ(curve.AddKey(1, 10), 1);
  EXPECT_EQ(curve.AddKey(1, 11), -1) << "a key at an existing time is refused";
  EXPECT_EQ(curve.AddKey(-1, 5), 0);
  EXPECT_FLOAT_EQ(curve.Evaluate(1), 10);
  // The keys now stand at -1, 0, 1 and 2. Index 0 removes the one at -1; index 7 is past the end
  // and removes nothing.
  curve.RemoveKey(0);
  curve.RemoveKey(7);
  ASSERT_EQ(curve.length(), 3);
  EXPECT_FLOAT_EQ(curve.keys()[0].time, 0);
}

class CurveHolder : public engine::Component {
 public:
  AnimationCurve curve;
  // The name given here is the one the scene file uses for the curve.
  static void Describe(engine::Fields<CurveHolder>& f) { f.Add("curve", &CurveHolder::curve); }
};
TUMBO_COMPONENT(CurveHolder, "Tests.CurveHolder");

class CurveFiles : public tumbo_test::WorldTest {
 protected:
  // The argument is spliced in as raw JSON, so it must be one complete value.
  void WriteScene(const std::string& curve) {
    content.Write("scenes/Curves.json", R"({"objects": [{"name": "Holder", "components": [
      {"type": "CurveHolder", "curve": )" + curve +
                                            "}]}]}");
  }
};

TEST_F(CurveFiles, LoadKeysInAnyOrderAndWrapModesByName) {
  WriteScene(R"({"keys": [{"time": 1, "value": 1}, {"time": 0, "value": 0, "outTangent": 2}],
                 "preWrapMode": "PingPong", "postWrapMode": "Loop"})");
  world().scenes().LoadSceneNow("Curves");
  const CurveHolder* holder = engine::FindObjectOfType<CurveHolder>();
  ASSERT_NE(holder, nullptr);
  const AnimationCurve& curve = holder->curve;
  ASSERT_EQ(curve.length(), 2);
  EXPECT_FLOAT_EQ(curve.keys()[0].outTangent, 2);
  EXPECT_EQ(curve.preWrapMode, WrapMode::PingPong);
  EXPECT_EQ(curve.postWrapMode, WrapMode::Loop);
  // Time 1.5 loops to 0.5 on the range [0, 1]. The expected curve has its keys in order and writes
  // out as 0 the tangents the file omits.
  EXPECT_NEAR(curve.Evaluate(1.5f),
              AnimationCurve({Keyframe{0, 0, 0, 2}, Keyframe{1, 1, 0, 0}}).Evaluate(0.5f), 1e-6f);
}

TEST_F(CurveFiles, TwoKeysAtOneTimeNameTheFileAndTheKey) {
  WriteScene(R"({"keys": [{"time": 0.5, "value": 1}, {"time": 0, "value": 0}, {"time": 0.5, "value": 2}]})");
  try {
    world().scenes().LoadSceneNow("Curves");
    FAIL() << "loaded a curve with two keys at one time";
  } catch (const engine::ContentError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("Curves.json"), std::string::npos) << message;
    // Keys are counted from 0, so keys/2 is the third entry, which repeats the time of the first.
    EXPECT_NE(message.find("/curve/keys/2: two keys at time 0.5"), std::string::npos) << message;
  }
}

}  // namespace
