#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/scene/component_type.hpp"
#include "game/contraptions/linear_nob_emitter.hpp"
#include "game/contraptions/nob_emitter.hpp"
#include "knob_fixture.hpp"

namespace knob_test {
TUMBO_COMPONENT(Tape, "Tests.KnobTape");
TUMBO_COMPONENT(TapeController, "Tests.KnobTapeController");
}  // namespace knob_test

namespace {

using engine::InputEvent;
using engine::InputRecording;
using engine::Vector2;
using engine::Vector3;
using knob_test::Note;
using Oskavel::Tools::TouchEventManager;
using Oskavel::TumboKruffel::LinearNob_Emitter;
using Oskavel::TumboKruffel::LinearNobPlan_Emitter;
using Oskavel::TumboKruffel::Nob_Emitter;

constexpr float kFrame = 1.0f / 60.0f;

// ---- rotary knob ------------------------------------------------------------

class RotaryKnob : public knob_test::KnobTest {
 protected:
  RotaryKnob() {
    engine::GameObject* o = Box("Knob", {0, 0, 0});
    auto* box = o->GetComponent<engine::BoxCollider>();
    box->size = {4, 4, 4};
    box->Apply();
    knob = o->AddComponent<Nob_Emitter>();
    knob->centerOfRotation = &o->transform();
    tape = MakeTape();
    knob->receivers = {tape};
  }
  /// The finger 100 pixels from the knob's centre at `degrees`.
  static Vector2 At(float degrees) {
    const float r = degrees / engine::kRad2Deg;
    return {640 + 100 * std::cos(r), 360 + 100 * std::sin(r)};
  }

  Nob_Emitter* knob = nullptr;
  knob_test::Tape* tape = nullptr;
};

struct TurnCase {
  const char* name;
  float start;
  float valuePerDegree;
  float from, to;  // finger angles, degrees
  float turn;      // expected turn a, degrees
  float value;     // expected nobValue
};

class RotaryTurn : public RotaryKnob, public testing::WithParamInterface<TurnCase> {};

TEST_P(RotaryTurn, TurnsByTheClampedAngleAndScalesTheChangeWithFrameTime) {
  const TurnCase& c = GetParam();
  knob->nobValue = c.start;
  knob->valuePerDegree = c.valuePerDegree;
  Play(Path({At(c.from), At(c.to)}), 3);
  const std::vector<Note> n = Notifies(*tape);
  ASSERT_EQ(n.size(), 2u) << "start and one drag";
  EXPECT_FLOAT_EQ(n[0].change, 0);
  EXPECT_FLOAT_EQ(n[0].value, c.start);
  const float change = c.turn * c.valuePerDegree * kFrame;
  EXPECT_NEAR(n[1].change, change, 1e-4f) << "passed unclamped";
  EXPECT_NEAR(n[1].value, c.value, 1e-4f);
  EXPECT_NEAR(knob->nobValue, c.value, 1e-4f);
  const engine::Quaternion expected = engine::Euler({-c.turn, 0, 0}) * engine::Euler({0, 0, 0});
  EXPECT_NEAR(std::abs(glm::dot(knob->transform().localRotation(), expected)), 1, 1e-5f)
      << "turned about its local X axis";
  EXPECT_TRUE(std::none_of(tape->notes.begin(), tape->notes.end(), [](const Note& x) {
    return x.kind != 'n';
  })) << "a rotary knob tells nothing at press or release";
}

INSTANTIATE_TEST_SUITE_P(Cases, RotaryTurn,
                         testing::Values(TurnCase{"ClockwiseClamped", 0, 1, 0, -30, 7, 7 * kFrame},
                                         TurnCase{"AnticlockwiseSlow", 50, 1, 10, 13, -3, 50 - 3 * kFrame},
                                         TurnCase{"AtTheTopStaysThere", 100, 1, 0, -30, 7, 100},
                                         TurnCase{"AtTheBottomStaysThere", 0, 1, 0, 30, -7, 0},
                                         TurnCase{"ValuePerDegree", 0, 2, 10, 5, 5, 10 * kFrame},
                                         TurnCase{"AcrossTheZeroLine", 0, 1, 2, -2, 4, 4 * kFrame}),
                         [](const testing::TestParamInfo<TurnCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(RotaryKnob, AFingerOnTheCentreTurnsNothing) {
  Play(Path({{640, 360}, At(10), At(5), {640, 360}, At(0)}), 7);
  const std::vector<Note> n = Notifies(*tape);
  ASSERT_EQ(n.size(), 3u) << "start, 10 to 5, centre to 0 skipped, then 5 to 0";
  for (const Note& x : n) EXPECT_FALSE(std::isnan(x.value) || std::isnan(x.change));
  EXPECT_NEAR(n[1].change, 5 * kFrame, 1e-5f);
  EXPECT_NEAR(n[2].change, 5 * kFrame, 1e-5f) << "the angle kept across the centre record";
}

TEST_F(RotaryKnob, TurningSoundCountsPlainFingerTravel) {
  struct Case {
    std::vector<float> angles;
    float buffer;  // travel left after the records
  };
  // 40 -> 26 adds 14; 2 -> 358 adds 356 and plays at once; 92 degrees in
  // steps of 23 play once, leaving nothing.
  for (const Case& c : {Case{{40, 33, 26}, 14}, Case{{2, -2}, 0}, Case{{0, 23, 46, 69, 92}, 0},
                        Case{{0, 23, 46, 69, 92, 95}, 3}}) {
    std::vector<Vector2> path;
    for (float a : c.angles) path.push_back(At(a));
    knob->_angleBuffer = -1;
    Play(Path(path), static_cast<int>(path.size()) + 1);
    EXPECT_NEAR(knob->_angleBuffer, c.buffer, 1e-3f) << c.angles.size();
  }
}

TEST_F(RotaryKnob, ReleasedByItsFingerOrACancelOnly) {
  InputRecording r;
  r.Add(0, InputEvent::TouchDown(5, At(10)));
  r.Add(1, InputEvent::TouchDown(6, {50, 50}));
  r.Add(2, InputEvent::TouchUp(6));
  r.Add(3, InputEvent::TouchMove(5, At(5)));
  Play(r, 5);
  EXPECT_TRUE(knob->_isDragEnable) << "another finger's release is ignored";
  const std::vector<Note> n = Notifies(*tape);
  EXPECT_TRUE(std::any_of(n.begin(), n.end(), [](const Note& x) {
    return std::abs(x.change - 5 * kFrame) < 1e-5f;
  })) << "still turned by its finger";
  TouchEventManager::Instance()->Pause();
  EXPECT_FALSE(knob->_isDragEnable);
  EXPECT_TRUE(TouchEventManager::Instance()->OnDrag.empty());
  EXPECT_TRUE(TouchEventManager::Instance()->OnRelease.empty());
  EXPECT_EQ(log.Count("Press Knob"), 1);
  EXPECT_EQ(log.Count("Release Knob"), 1);
}

}  // namespace
