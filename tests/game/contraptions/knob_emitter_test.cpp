/*
 * Plays recorded finger touches against three knob emitters and compares what they told a
 * receiver. Each fixture builds one emitter with a receiver that writes its calls down in order; a
 * test sets fields, plays a path for some frames, then reads the notes, the emitter's value and
 * its pose. The number of frames matters: a path of two points is pressed at frame 0, moved at 1
 * and lifted at 2, so two frames leave the knob held. The first note comes from the emitter's
 * start, before a touch, which is why the press or the first drag is looked for at index 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/render/render_system.hpp"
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

// One drag from `from` to `to`. The turn is `from` minus `to`, held within 7 degrees either way,
// and the value moves by turn times `valuePerDegree` times the frame time, held within 0 and 100.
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
  // Uses the clamped turn but not the clamped value: at 100 a further 7 degrees still tells a
  // change of 7 / 60 while the value stays 100.
  const float change = c.turn * c.valuePerDegree * kFrame;
  EXPECT_NEAR(n[1].change, change, 1e-4f) << "passed unclamped";
  EXPECT_NEAR(n[1].value, c.value, 1e-4f);
  EXPECT_NEAR(knob->nobValue, c.value, 1e-4f);
  const engine::Quaternion expected = engine::Euler({-c.turn, 0, 0}) * engine::Euler({0, 0, 0});
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared:
  // 1 means equal whichever sign came out.
  EXPECT_NEAR(std::abs(glm::dot(knob->transform().localRotation(), expected)), 1, 1e-5f)
      << "turned about its local X axis";
  EXPECT_TRUE(std::none_of(tape->notes.begin(), tape->notes.end(), [](const Note& x) {
    return x.kind != 'n';
  })) << "a rotary knob tells nothing at press or release";
}

// `ClockwiseClamped`: 0 minus -30 is 30, cut to 7. `ValuePerDegree`: 5 degrees times 2 is 10,
// times the frame time. `AcrossTheZeroLine`: 2 to -2 is 4 degrees even though `At(-2)` lies at
// 358, so the difference must be taken the short way round.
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
  // On the centre the finger has no direction and so no angle. The press there leaves nothing to
  // compare the 10 with, so the first turn told is 10 to 5; the second visit is skipped and 0 is
  // compared with the 5 kept from before.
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
    // Must not survive into the drag: 40, 33, 26 has to give 14 and not 13, so the count starts
    // again from 0 with each path, although one knob serves all the cases.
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

// ---- linear handle ------------------------------------------------------------

// A handle at the rail's middle, x from -3 (value 0) to 3 (100), facing the
// camera so that finger rays meet its plane from the front.
class LinearHandle : public knob_test::KnobTest {
 protected:
  LinearHandle() {
    engine::GameObject* o = Box("Handle", {0, 0, 0});
    o->transform().SetRotation(engine::Euler({0, 180, 0}));
    handle = o->AddComponent<LinearNob_Emitter>();
    handle->limitMin = &world().CreateGameObject("min")->transform();
    handle->limitMin->SetPosition({-3, 0, 0});
    handle->limitMax = &world().CreateGameObject("max")->transform();
    handle->limitMax->SetPosition({3, 0, 0});
    handle->nobValue = 50;
    tape = MakeTape();
    handle->receivers = {tape};
    events = MakeController();
    handle->onBeginDrag = {Plays(events, "begin")};
    handle->onEndDrag = {Plays(events, "end")};
    handle->onRelease = {Plays(events, "release")};
  }
  [[nodiscard]] Vector2 X(float x) const { return Pixel({x, 0, 0}); }
  [[nodiscard]] float HandleX() const { return handle->transform().position().x; }

  LinearNob_Emitter* handle = nullptr;
  knob_test::Tape* tape = nullptr;
  knob_test::TapeController* events = nullptr;
};

// `x` is `to` minus `press`, held within the rail's -3 to 3, because the handle keeps the gap the
// finger had to its centre when it pressed.
struct SlideCase {
  const char* name;
  float press, to;  // finger x
  float x;          // the handle's x after the drag
};

class LinearSlide : public LinearHandle, public testing::WithParamInterface<SlideCase> {};

TEST_P(LinearSlide, KeepsItsDistanceToTheFingerAndReportsItsTravel) {
  const SlideCase& c = GetParam();
  Play(Path({X(c.press), X(c.to)}, false), 2);
  EXPECT_NEAR(HandleX(), c.x, 1e-4f);
  // The rail is 6 long and starts at -3, so x 1.2 is 4.2 / 6, value 70, and the change from 50 is
  // 20.
  const float value = (c.x + 3) / 6 * 100;
  EXPECT_NEAR(handle->nobValue, value, 1e-3f);
  ASSERT_GE(tape->notes.size(), 3u);
  EXPECT_EQ(tape->notes[1].kind, 'p');
  EXPECT_NEAR(tape->notes[1].value, 50, 1e-4f);
  EXPECT_EQ(tape->notes[2].kind, 'n');
  EXPECT_NEAR(tape->notes[2].value, value, 1e-3f);
  EXPECT_NEAR(tape->notes[2].change, value - 50, 1e-3f) << "the handle's own travel";
  // The offset is kept as a share of the rail's length: a press at 0.3 on 6 gives 0.05.
  EXPECT_NEAR(handle->dragOffset, c.press / 6, 1e-4f);
  EXPECT_TRUE(log.Contains("Nob Value 50"));
  EXPECT_TRUE(log.Contains("Drag Offset"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinearSlide,
    testing::Values(SlideCase{"OffCentre", 0.3f, 1.5f, 1.2f}, SlideCase{"Centred", 0, -1, -1},
                    SlideCase{"ClampedAtTheTop", 0.2f, 9, 3}, SlideCase{"ClampedAtTheBottom", -0.2f, -9, -3}),
    [](const testing::TestParamInfo<SlideCase>& info) { return std::string(info.param.name); });

// The collider is still hit, so the press is told, but without a point on the plane no drag
// begins: no offset, no travel and no begin event.
TEST_F(LinearHandle, ARayMissingThePlaneIsIgnored) {
  handle->transform().SetRotation(engine::Euler({0, 0, 0}));  // faces away: every ray comes from behind
  Play(Path({X(0.3f), X(2)}, false), 3);
  EXPECT_FLOAT_EQ(handle->dragOffset, 0);
  EXPECT_FLOAT_EQ(HandleX(), 0);
  EXPECT_FLOAT_EQ(handle->nobValue, 50);
  ASSERT_EQ(tape->notes.size(), 2u) << "start and press only";
  EXPECT_TRUE(events->played.empty());
}

// The ray runs along the camera's view, so its point on the plane is crossed.
TEST_F(LinearHandle, EachDragRecordDrawsTheRayAndACrossOnItsPoint) {
  auto* render = world().GetSystem<engine::RenderSystem>();
  render->SetDebugLinesShown(true);
  Play(Path({X(0), X(1)}, false), 2);
  const std::vector<engine::DebugLine>& lines = render->debugLines();
  ASSERT_EQ(lines.size(), 4u) << "the ray and three arms";
  EXPECT_NEAR(lines[0].end.x, 1, 1e-4f) << "the ray ends on the plane";
  EXPECT_NEAR(lines[1].start.x, 0.75f, 1e-4f);
  EXPECT_NEAR(lines[1].end.x, 1.25f, 1e-4f);
  EXPECT_NEAR(lines[2].start.y, -0.25f, 1e-4f);
  EXPECT_NEAR(lines[2].end.y, 0.25f, 1e-4f);
  for (const engine::DebugLine& l : lines) EXPECT_EQ(l.color, engine::Color(1, 1, 1, 1));
}

TEST_F(LinearHandle, EndsItsDragOnceWhenStillOrReleased) {
  InputRecording r;
  r.Add(0, InputEvent::TouchDown(5, X(0)));
  r.Add(1, InputEvent::TouchMove(5, X(1)));  // begin
  // still from frame 1: 0.3 s later, end
  r.Add(30, InputEvent::TouchMove(5, X(2)));  // begin again
  r.Add(32, InputEvent::TouchUp(5, X(2)));    // released while moving: end, release
  // 0.3 s is 18 frames at 60 a second. This plays the press, the move and 17 still frames, 0.283
  // s, one short of the end; the two more below pass it.
  Play(r, 1 + 1 + 17);
  EXPECT_EQ(events->played, (std::vector<std::string>{"begin"})) << "not yet 0.3 s";
  Step(2);
  EXPECT_EQ(events->played, (std::vector<std::string>{"begin", "end"}));
  // Runs past frame 32, where the lift comes two frames after the move at 30: the drag still
  // counts as going, so end is played first and then release.
  Step(60);
  EXPECT_EQ(events->played, (std::vector<std::string>{"begin", "end", "begin", "end", "release"}));
}

TEST_F(LinearHandle, ReGrabbingRestartsTheOneStopWatch) {
  InputRecording r;
  for (int grab = 0; grab < 3; ++grab) {
    const int f = grab * 4;
    // Presses where the previous grab left the handle, at x 0, 1 and 2, and at 3 for the fourth
    // grab below.
    r.Add(f, InputEvent::TouchDown(5, X(static_cast<float>(grab))));
    r.Add(f + 1, InputEvent::TouchMove(5, X(grab + 1.0f)));
    r.Add(f + 2, InputEvent::TouchUp(5, X(grab + 1.0f)));
  }
  r.Add(12, InputEvent::TouchDown(5, X(3)));
  r.Add(13, InputEvent::TouchMove(5, X(2)));
  // Stop-watches left over from the moves at frames 1, 5 and 9 would run out at about 19, 23 and
  // 27, inside these 31 frames, while the last move at 13 has had 17 of the 18 frames it needs.
  Play(r, 14 + 17);
  const std::vector<std::string> grabs = {"begin",   "end",   "release", "begin",   "end",
                                          "release", "begin", "end",     "release", "begin"};
  EXPECT_EQ(events->played, grabs) << "no earlier stop-watch ends the last drag";
  Step(60);
  std::vector<std::string> ended = grabs;
  ended.emplace_back("end");
  EXPECT_EQ(events->played, ended) << "once, 0.3 s after the last move";
}

TEST_F(LinearHandle, ReleaseTellsTheValueThenMayResetItWithoutMoving) {
  handle->resetValueOnRelease = true;
  handle->valueToResetOnRelease = 10;
  // The order matters: receivers must hear 75, which is (1.5 + 3) / 6 of 100, before the value is
  // reset to 10. The reset changes the number alone, so value and position disagree afterwards.
  Play(Path({X(0), X(1.5f)}), 4);
  EXPECT_EQ(tape->notes.back().kind, 'r');
  EXPECT_NEAR(tape->notes.back().value, 75, 1e-3f);
  EXPECT_FLOAT_EQ(handle->nobValue, 10);
  EXPECT_NEAR(HandleX(), 1.5f, 1e-4f) << "the handle stays where it was let go";
  EXPECT_TRUE(TouchEventManager::Instance()->OnDrag.empty());
  EXPECT_TRUE(TouchEventManager::Instance()->OnRelease.empty());
}

TEST_F(LinearHandle, ACancelReleasesIt) {
  Play(Path({X(0)}, false), 2);
  TouchEventManager::Instance()->Pause();
  EXPECT_EQ(tape->notes.back().kind, 'r');
  EXPECT_FALSE(handle->_isDragEnable);
  EXPECT_EQ(events->played, (std::vector<std::string>{"release"}));
}

// ---- plane lever ------------------------------------------------------------

class Machine : public Oskavel::TumboKruffel::SlotMachine {
 public:
  // Counts the results asked for. The overrides replace the real machine's work, so the lever can
  // be tested without a wheel or an atlas.
  int applied = 0;
  void ReleaseBase() override {}
  void ApplyResult() override { ++applied; }
};
TUMBO_COMPONENT(Machine, "Tests.KnobMachine");

class PlaneLever : public knob_test::KnobTest {
 protected:
  PlaneLever() {
    engine::GameObject* o = Box("Lever", {0, 0, 0});
    o->transform().SetRotation(engine::Euler({0, 180, 0}));
    lever = o->AddComponent<LinearNobPlan_Emitter>();
    tape = MakeTape();
    lever->receivers = {tape};
    machine = world().CreateGameObject("machine")->AddComponent<Machine>();
    lever->slotMachine = machine;
  }
  [[nodiscard]] Vector2 Y(float y) const { return Pixel({0, y, 0}); }

  LinearNobPlan_Emitter* lever = nullptr;
  knob_test::Tape* tape = nullptr;
  Machine* machine = nullptr;
};

TEST_F(PlaneLever, ReportsThePreviousTravelAsValueAndReleasesWithZero) {
  // The value lags one record behind: moving from 0 to 0.25 tells value 0 and change 0.25; moving
  // on to -0.25 tells value 0.25 and change -0.5. The release tells 0 and asks the machine for its
  // result once.
  Play(Path({Y(0), Y(0.25f), Y(-0.25f)}), 5);
  ASSERT_GE(tape->notes.size(), 5u);
  EXPECT_EQ(tape->notes[1].kind, 'p');
  EXPECT_EQ(tape->notes[2].kind, 'n');
  EXPECT_NEAR(tape->notes[2].value, 0, 1e-4f);
  EXPECT_NEAR(tape->notes[2].change, 0.25f, 1e-4f);
  EXPECT_NEAR(tape->notes[3].value, 0.25f, 1e-4f) << "the previous record's travel";
  EXPECT_NEAR(tape->notes[3].change, -0.5f, 1e-4f);
  EXPECT_EQ(tape->notes.back().kind, 'r');
  EXPECT_FLOAT_EQ(tape->notes.back().value, 0);
  EXPECT_EQ(machine->applied, 1);
}

TEST_F(PlaneLever, ARayMissingThePlaneKeepsTheLastPosition) {
  Play(Path({Y(0), Y(0.25f)}, false), 3);
  const std::vector<Note> before = Notifies(*tape);
  // The lever judges which side a ray comes from by this stored direction, so flipping it makes
  // the rays miss without turning the object.
  lever->_initialBackward = -lever->_initialBackward;  // now every ray comes from behind
  Play(Path({Y(1)}, false), 3);
  EXPECT_EQ(Notifies(*tape).size(), before.size());
  EXPECT_NEAR(lever->_lastPosition.y, 0.25f, 1e-4f);
}

TEST_F(PlaneLever, DisabledItIsNotPressed) {
  lever->Enabled(false);
  Play(Tap(Y(0)), 3);
  EXPECT_EQ(tape->notes.size(), 1u) << "start only";
  EXPECT_EQ(machine->applied, 0);
  EXPECT_THROW((void)lever->IdInterraction(), engine::NotImplementedError);
}

}  // namespace
