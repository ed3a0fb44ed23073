/*
 * Checks easing and Bézier functions in two forms: as plain values at a time t, and as coroutines
 * that deliver values over a duration. The value tests compare single results, vector components,
 * monotonic rise and symmetry. For the coroutines a fixture hands out callbacks that record the
 * delivered values and count the endings, then steps the world in frames of fixed length until the
 * routine is done. Which values arrive depends on whether a routine delivers before or after it
 * advances its time, so the expected lists differ in their first and last entries.
 */
#include "toolkit/math/tween.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/world_fixture.hpp"

namespace {

using Oskavel::Utils::Tween;

// The wanted values show the shape behind each name. The Cubic form takes one control value: from
// 0 to 10 with control 5, t 0.25 gives 2 * 0.75 * 0.25 * 5 + 0.0625 * 10 = 2.5. The Quadratic form
// takes two, weighted 3, 3 and 1 over 8 together with the end value at t 0.5.
TEST(Tween, ValueFunctionsAtEndsMidpointsAndOutsideTheRange) {
  struct Case {
    const char* name;
    std::function<float(float)> f;
    float t;
    float want;
  };
  // The functions are overloaded, so each is wrapped in a lambda whose arguments pick the
  // overload.
  const auto easy = [](float t) { return Tween::EasyOut(t); };
  const auto easyRange = [](float t) { return Tween::EasyOut(10, 20, t); };
  const auto linear = [](float t) { return Tween::Bezier_Linear(t); };
  const auto linearRange = [](float t) { return Tween::Bezier_Linear(2, 4, t); };
  const auto cubic = [](float t) { return Tween::Bezier_Cubic(0, 10, 5, t); };
  const auto bump = [](float t) { return Tween::Bezier_Cubic(t); };
  const auto quadratic = [](float t) { return Tween::Bezier_Quadratic(0, 1, 0, 1, t); };
  const auto quadraticControls = [](float t) { return Tween::Bezier_Quadratic(0.5f, 2, t); };
  const auto wave = [](float t) { return Tween::Bezier_Quadratic(t); };
  const auto in = [](float t) { return Tween::InQuad(t, 1); };
  const auto out = [](float t) { return Tween::OutQuad(t, 1); };
  for (const Case& c : {
           Case{"EasyOut", easy, 0, 0},
           Case{"EasyOut", easy, 0.25f, 0.1f},
           Case{"EasyOut", easy, 0.5f, 0.5f},
           Case{"EasyOut", easy, 0.75f, 0.9f},
           Case{"EasyOut", easy, 1, 1},
           Case{"EasyOut", easy, 2, 1},
           Case{"EasyOut", easy, -1, 0},
           Case{"EasyOut min max", easyRange, 0.25f, 11},
           Case{"EasyOut min max", easyRange, 3, 20},
           Case{"Bezier_Linear", linear, 0.3f, 0.3f},
           Case{"Bezier_Linear", linear, 1.5f, 1},
           Case{"Bezier_Linear from to", linearRange, 0.5f, 3},
           Case{"Bezier_Linear from to", linearRange, -2, 2},
           Case{"Bezier_Cubic", cubic, 0.5f, 5},
           Case{"Bezier_Cubic", cubic, 0.25f, 2.5f},
           Case{"Bezier_Cubic", cubic, 1, 10},
           Case{"Bezier_Cubic bump", bump, 0.5f, 1},
           Case{"Bezier_Cubic bump", bump, 0, 0},
           Case{"Bezier_Cubic bump", bump, 0.25f, 0.75f},
           Case{"Bezier_Quadratic", quadratic, 0.5f, 0.5f},
           Case{"Bezier_Quadratic", quadratic, 0.25f, 3 * 0.0625f * 0.75f + 0.015625f},
           Case{"Bezier_Quadratic", quadratic, 1, 1},
           Case{"Bezier_Quadratic controls", quadraticControls, 0.5f, (3 * 0.5f + 3 * 2 + 1) / 8},
           Case{"Bezier_Quadratic controls", quadraticControls, 1, 1},
           Case{"Bezier_Quadratic wave", wave, 0.5f, 0},
           Case{"Bezier_Quadratic wave", wave, 0.25f, 0.28125f},
           Case{"Bezier_Quadratic wave", wave, 0.75f, -0.28125f},
           Case{"InQuad", in, 0, 1},
           Case{"InQuad", in, 0.5f, 1.0f / 3},
           Case{"InQuad", in, 1, 0},
           Case{"InQuad", in, -4, 1},
           Case{"OutQuad", out, 0, 0},
           Case{"OutQuad", out, 0.5f, 2.0f / 3},
           Case{"OutQuad", out, 1, 1},
       }) {
    EXPECT_NEAR(c.f(c.t), c.want, 1e-5f) << c.name << " at " << c.t;
  }
}

// The vector forms must match the float form in each component, also for times outside 0 to 1.
TEST(Tween, VectorBezierIsTheFloatOnePerComponent) {
  const engine::Vector3 from{0, 1, -2}, to{4, 5, 6}, ctrlFrom{1, -3, 2}, ctrlTo{7, 0, 0.5f};
  for (float t : {-1.0f, 0.0f, 0.2f, 0.5f, 0.9f, 1.0f, 3.0f}) {
    const engine::Vector3 v3 = Tween::Bezier_Quadratic(from, to, ctrlFrom, ctrlTo, t);
    // Converting to two dimensions drops z, so only the first two components are compared with the
    // float result.
    const engine::Vector2 v2 = Tween::Bezier_Quadratic(engine::Vector2(from), engine::Vector2(to),
                                                       engine::Vector2(ctrlFrom), engine::Vector2(ctrlTo), t);
    for (int i = 0; i < 3; ++i) {
      const float want = Tween::Bezier_Quadratic(from[i], to[i], ctrlFrom[i], ctrlTo[i], t);
      EXPECT_FLOAT_EQ(v3[i], want) << "component " << i << " at " << t;
      if (i < 2) EXPECT_FLOAT_EQ(v2[i], want) << "component " << i << " at " << t;
    }
  }
}

TEST(Tween, EasesRiseMonotonicallyAndEasyOutIsSymmetric) {
  struct Case {
    const char* name;
    std::function<float(float)> f;
  };
  for (const Case& c :
       {Case{"EasyOut", [](float t) { return Tween::EasyOut(t); }},
        Case{"Bezier_Linear", [](float t) { return Tween::Bezier_Linear(t); }},
        Case{"Bezier_Quadratic 0-1", [](float t) { return Tween::Bezier_Quadratic(0, 1, 0, 1, t); }},
        Case{"OutQuad", [](float t) { return Tween::OutQuad(t, 1); }}}) {
    // Each of the 200 steps is compared with the one before; equal neighbours are allowed, a drop
    // is not.
    float previous = c.f(0);
    for (int i = 1; i <= 200; ++i) {
      const float v = c.f(i / 200.0f);
      ASSERT_GE(v, previous) << c.name << " at " << i / 200.0f;
      previous = v;
    }
  }
  // Symmetric about the midpoint: 0.25 gives 0.1 and 0.75 gives 0.9, which add up to 1.
  for (int i = 0; i <= 100; ++i) {
    const float t = i / 100.0f;
    EXPECT_NEAR(Tween::EasyOut(t) + Tween::EasyOut(1 - t), 1, 1e-6f) << t;
  }
}

// Carries no behaviour of its own; a coroutine needs a component to run on.
class Host : public engine::Component {};

class TweenRoutine : public tumbo_test::WorldTest {
 public:
  static constexpr float kStep = 0.25f;
  std::vector<float> values;
  int ends = 0;
  // The callback writes into the fixture through a captured pointer, so the routine must not
  // outlive the test object.
  Tween::OnGoing Record() {
    return [this](float v) { values.push_back(v); };
  }
  Tween::OnEnd End() {
    return [this] { ++ends; };
  }
  /// Starts the routine after one frame of `kStep` (so frame time is
  /// `kStep` from the start) and runs frames until it ended or 20 passed.
  void Run(engine::Routine routine) {
    Step(1, kStep);
    Host* host = world().CreateGameObject("Host")->AddComponent<Host>();
    engine::RoutineHandle h = host->StartCoroutine(std::move(routine));
    // The limit turns a routine that does not end into a failed check instead of an endless loop.
    // Twenty frames are 5 seconds, well beyond the longest duration used here, which is 1.
    for (int i = 0; i < 20 && h.IsRunning(); ++i) Step(1, kStep);
    EXPECT_FALSE(h.IsRunning());
  }
};

TEST_F(TweenRoutine, DeliversTheValuesOfEachStepAndEndsOnce) {
  struct Case {
    const char* name;
    // Builds the routine only when its case runs, with callbacks bound to the running fixture.
    std::function<engine::Routine(TweenRoutine&)> make;
    std::vector<float> want;
  };
  // These are 0.1, 0.5 and 0.9, the eased values at the quarter steps of a one-second run.
  const float e25 = Tween::EasyOut(0.25f), e50 = Tween::EasyOut(0.5f), e75 = Tween::EasyOut(0.75f);
  // The Bézier routines deliver first and advance afterwards, and stop once the duration is
  // reached: with quarter-second frames over one second they give t 0, 0.25, 0.5 and 0.75, but not
  // 1. EasyOut starts one frame in and delivers the end value twice, once on reaching it and once
  // as the clamped finish. EasyIn gives the eased values in falling order and finishes on its
  // minimum once. A duration of zero still delivers one value and ends.
  for (const Case& c : std::vector<Case>{
           {"Bezier_Linear never delivers 1",
            [](TweenRoutine& t) { return Tween::Bezier_Linear(1, t.Record(), t.End()); },
            {0, 0.25f, 0.5f, 0.75f}},
           {"Bezier_Linear from to",
            [](TweenRoutine& t) { return Tween::Bezier_Linear(2, 4, 1, t.Record(), t.End()); },
            {2, 2.5f, 3, 3.5f}},
           {"Bezier_Cubic over half a second",
            [](TweenRoutine& t) { return Tween::Bezier_Cubic(0, 10, 5, 0.5f, t.Record(), t.End()); },
            {0, Tween::Bezier_Cubic(0, 10, 5, 0.5f)}},
           {"Bezier_Cubic bump",
            [](TweenRoutine& t) { return Tween::Bezier_Cubic(1, t.Record(), t.End()); },
            {0, 0.75f, 1, 0.75f}},
           {"Bezier_Quadratic",
            [](TweenRoutine& t) { return Tween::Bezier_Quadratic(1, t.Record(), t.End()); },
            {0, 0.28125f, 0, -0.28125f}},
           {"Bezier_Quadratic four points",
            [](TweenRoutine& t) { return Tween::Bezier_Quadratic(0, 1, 0, 1, 1, t.Record(), t.End()); },
            {0, Tween::Bezier_Quadratic(0, 1, 0, 1, 0.25f), 0.5f,
             Tween::Bezier_Quadratic(0, 1, 0, 1, 0.75f)}},
           {"EasyOut skips 0 and delivers the clamped end",
            [](TweenRoutine& t) { return Tween::EasyOut(1, t.Record(), t.End()); },
            {e25, e50, e75, 1, 1}},
           {"EasyOut min max",
            [](TweenRoutine& t) { return Tween::EasyOut(10, 20, 1, t.Record(), t.End()); },
            {10 + 10 * e25, 15, 10 + 10 * e75, 20, 20}},
           {"EasyIn runs backwards to 0",
            [](TweenRoutine& t) { return Tween::EasyIn(1, t.Record(), t.End()); },
            {e75, e50, e25, 0}},
           {"EasyIn min max",
            [](TweenRoutine& t) { return Tween::EasyIn(10, 20, 1, t.Record(), t.End()); },
            {10 + 10 * e75, 15, 10 + 10 * e25, 10}},
           {"a zero duration finishes in one step",
            [](TweenRoutine& t) { return Tween::Bezier_Linear(0, t.Record(), t.End()); },
            {0}},
           {"a zero duration eases straight to the end",
            [](TweenRoutine& t) { return Tween::EasyIn(0, t.Record(), t.End()); },
            {0}},
       }) {
    // The record and the counter are shared by the cases, so they are reset before each run.
    values.clear();
    ends = 0;
    Run(c.make(*this));
    // Stops the test on a different count, since the loop below uses the same index for both
    // lists.
    ASSERT_EQ(values.size(), c.want.size()) << c.name;
    for (size_t i = 0; i < values.size(); ++i)
      EXPECT_NEAR(values[i], c.want[i], 1e-5f) << c.name << " #" << i;
    EXPECT_EQ(ends, 1) << c.name;
  }
}

TEST_F(TweenRoutine, RunsWithoutAnEndCallback) {
  // The end callback is left out here. Half a second holds two frames, which deliver 0.5 and then
  // 0.
  Run(Tween::EasyIn(0.5f, Record()));
  EXPECT_EQ(values.size(), 2u);
  values.clear();
  Run(Tween::Bezier_Cubic(0.5f, Record()));
  // The second frame is at t 0.5, where the bump reaches 1.
  EXPECT_EQ(values, (std::vector<float>{0, 1})) << "the bump at 0 and at its peak";
}

}  // namespace
