/*
 * Exercises a camera that looks at one target out of a list and is panned or turned by a finger or
 * by vectors given in code. Tests build the camera with Manned, set its public fields, feed input
 * through recordings or InputAxis, and then compare the accumulated pan and angles with the
 * resulting pose. The placement speeds are so high that the pose settles within a frame, which
 * lets positions be compared exactly. The rest covers selection, pausing, the main camera and game
 * states.
 */
#include "game/cameras/camera_manned.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/component_type.hpp"
#include "support/expect_near.hpp"
#include "support/touch_fixture.hpp"
#include "toolkit/flow/game_states.hpp"
#include "toolkit/touch/pointer_handlers.hpp"

namespace {

using engine::InputEvent;
using engine::InputRecording;
using engine::Vector2;
using engine::Vector3;
using Oskavel::Tools::CameraManned;
using Oskavel::Tools::Delimitor;
using Oskavel::Tools::PointerData;
using Oskavel::Tools::PointerHandler;
using Oskavel::Tools::TouchEventManager;
using tumbo_test::ExpectNear;

// Global because the count is read after the touch manager has called the component; the fixture
// resets it for each test.
int gCancels = 0;

/// A touchable that lets go at any release and counts the cancels.
class Knob : public engine::MonoBehaviour, public Oskavel::Tools::ITouchableAndRelease {
 public:
  [[nodiscard]] int IdInterraction() const override { return 0; }
  [[nodiscard]] bool Enabled() const override { return true; }
  void Enabled(bool) override {}
  void OnPress(PointerData&) override {}
  // Real releases and cancels both arrive here, and only cancels are counted. The handler must
  // take itself off the manager's release list, which the pan test later expects to be empty.
  void OnRelease(PointerData& pe) override {
    if (pe.Type() == PointerData::TypeEvent::Cancel) ++gCancels;
    TouchEventManager::Instance()->OnRelease.Remove(PointerHandler::Release(*this));
  }
};
TUMBO_COMPONENT(Knob, "Tests.Knob");

class MannedTest : public tumbo_test::TouchTest {
 protected:
  MannedTest() {
    gCancels = 0;
    Manager(TouchEventManager::TouchRange::Dimension_3);
  }

  /// A manned camera with one target per position, each with its own limits
  /// when `limited`; placement factors are clamped to 1 (it lands at once).
  CameraManned& Manned(std::vector<Vector3> targets, bool limited = false) {
    engine::GameObject* o = world().CreateGameObject("Manned");
    // The member keeps only the camera made last, so at() and limits() refer to that one.
    manned = o->AddComponent<CameraManned>();
    manned->speedTranslation = 1000;
    manned->speedRotation = 1000;
    for (const Vector3& at : targets) {
      engine::GameObject* t = world().CreateGameObject("Target");
      t->transform().SetPosition(at);
      CameraManned::Tuple entry{&t->transform(), nullptr};
      if (limited) entry.delimitor = t->AddComponent<Delimitor>();
      manned->targets.push_back(entry);
    }
    return *manned;
  }
  // Valid only if the camera was made with `limited`; otherwise there is no delimitor to
  // dereference.
  [[nodiscard]] Delimitor& limits(size_t i = 0) const { return *manned->targets[i].delimitor.Get(); }
  [[nodiscard]] Vector3 at() const { return manned->transform().position(); }

  CameraManned* manned = nullptr;
};

/// Finger 0 down at the centre, moved 60 pixels right per frame from frame 1
/// to `lastMove`, up the frame after.
InputRecording Drag(int lastMove) {
  InputRecording r;
  r.Add(0, InputEvent::TouchDown(0, {640, 360}));
  for (int f = 1; f <= lastMove; ++f) r.Add(f, InputEvent::TouchMove(0, {640.0f + 60 * f, 360}));
  // The finger lifts where its last move left it, so the release adds no movement of its own.
  r.Add(lastMove + 1, InputEvent::TouchUp(0, {640.0f + 60 * lastMove, 360}));
  return r;
}

struct DragCase {
  const char* name;
  bool limited;
  bool reverse;
  bool byDistance;
  Vector2 pan;  // translationValues after the drag
};

class FingerPan : public MannedTest, public testing::WithParamInterface<DragCase> {};

// Two counted moves of one unit each give a pan of 2. The limits cut that to 1, reversing makes it
// -2, and scaling by the distance of 4 makes it 8.
TEST_P(FingerPan, CountsTheMovesAfterTheDragsFirstFrameWithinTheLimits) {
  const DragCase& c = GetParam();
  CameraManned& m = Manned({{2, 1, 0}}, c.limited);
  m.useRotation = false;
  m.reverseAxisTranslation = c.reverse;
  m.speedDistanceTranslation = c.byDistance;
  m.distance = 4;
  // As x, y, width and height this lets the pan run from -1 to 1 on both axes.
  if (c.limited) limits().bounds = {-1, -1, 2, 2};
  // The box lies at the origin so that the finger presses it first; the drag then has something to
  // cancel.
  Box("Knob", {0, 0, 0})->AddComponent<Knob>();
  // The drag is seen from frame 2 (the dispatch of frame 1), which takes the
  // finger's position then; frames 3 and 4 move it 60 pixels each, one unit
  // at 1/60 s.
  Play(Drag(4), 5);
  EXPECT_TRUE(m.controlled);
  EXPECT_EQ(gCancels, 1) << "the drag's first frame let every pressed touchable go";
  EXPECT_NEAR(m.translationValues.x, c.pan.x, 1e-3f);
  EXPECT_NEAR(m.translationValues.y, c.pan.y, 1e-3f);
  ExpectNear(at(), Vector3{2 + c.pan.x, 1 + c.pan.y, -4}, "target + pan, distance behind");
  Step(2);
  EXPECT_FALSE(m.controlled) << "the release ended the drag";
  EXPECT_TRUE(TouchEventManager::Instance()->OnRelease.empty());
  EXPECT_NEAR(m.translationValues.x, c.pan.x, 1e-3f) << "nothing moves after the release";
}

INSTANTIATE_TEST_SUITE_P(Cases, FingerPan,
                         testing::Values(DragCase{"PansWithTheFinger", false, false, false, {2, 0}},
                                         DragCase{"DelimitorCuts", true, false, false, {1, 0}},
                                         DragCase{"Reversed", false, true, false, {-2, 0}},
                                         DragCase{"ScaledByDistance", false, false, true, {8, 0}}),
                         [](const testing::TestParamInfo<DragCase>& info) {
                           return std::string(info.param.name);
                         });

struct OrbitCase {
  const char* name;
  Vector3 input;  // given to InputAxis before each of three frames
  float yaw, pitch;
};

class DataOrbit : public MannedTest, public testing::WithParamInterface<OrbitCase> {};

// Three frames of 5 degrees make 15. The yaw limit of 90 leaves that alone, while the pitch limits
// of 10 cut it. A negative y input pitches up to +10 and a positive one down to -10.
TEST_P(DataOrbit, TurnsByTheInputVectorWithinThePitchLimits) {
  const OrbitCase& c = GetParam();
  CameraManned& m = Manned({{0, 0, 3}}, true);
  m.inputType = CameraManned::InputType::Data;
  // The angle limits set below apply with this bound type.
  m.boundBy = CameraManned::BoundType::Rotation;
  m.useTranslation = false;
  m.distance = 5;
  limits().up = 10;
  limits().down = 10;
  limits().left = 90;
  limits().right = 90;
  // 60 per frame × distance 5 × 1/60 s: 5 degrees a frame.
  for (int i = 0; i < 3; ++i) {
    m.InputAxis(c.input);
    Step();
  }
  EXPECT_NEAR(Delimitor::ClampAngle(m.rotationValues.x), c.yaw, 1e-3f);
  EXPECT_NEAR(Delimitor::ClampAngle(m.rotationValues.y), c.pitch, 1e-3f);
  const engine::Quaternion q = engine::Euler(c.pitch, c.yaw, 0);
  EXPECT_NEAR(engine::Angle(m.transform().rotation(), q), 0, 1e-2f);
  // The camera sits 5 units back along its own view axis, so the offset is turned by the rotation
  // before the target's position is added.
  ExpectNear(at(), q * Vector3{0, 0, -5} + Vector3{0, 0, 3}, "orbits the target at the distance");
  ExpectNear(m.lastInput, c.input, "the last input vector");
}

INSTANTIATE_TEST_SUITE_P(Cases, DataOrbit,
                         testing::Values(OrbitCase{"Yaw", {60, 0, 0}, 15, 0},
                                         OrbitCase{"PitchCutToUp", {0, -60, 0}, 0, 10},
                                         OrbitCase{"PitchCutToDown", {0, 60, 0}, 0, -10}),
                         [](const testing::TestParamInfo<OrbitCase>& info) {
                           return std::string(info.param.name);
                         });

struct SelectCase {
  const char* name;
  int targets;
  int selectedIndex;
  int stored;  // -1: nothing selected
};

class Selection : public MannedTest, public testing::WithParamInterface<SelectCase> {};

TEST_P(Selection, ClampsTheIndexIntoTheTargets) {
  const SelectCase& c = GetParam();
  std::vector<Vector3> places;
  // Target i stands at x = 10 * (i + 1), so the camera's x tells which one was chosen and differs
  // from the origin of an unmoved camera.
  for (int i = 0; i < c.targets; ++i) places.push_back({10.0f * (i + 1), 0, 0});
  CameraManned& m = Manned(places);
  m.inputType = CameraManned::InputType::Data;
  m.selectedIndex = c.selectedIndex;
  // The index is assigned unchecked and is only brought into range when the camera updates, so the
  // checks need this frame.
  Step();
  if (c.stored < 0) {
    EXPECT_EQ(m.GetSelected(), nullptr);
    ExpectNear(at(), {0, 0, 0}, "no target, no move");
    return;
  }
  // The clamped value is written back to the field: with three targets 7 becomes 2 and -4 becomes
  // 0.
  EXPECT_EQ(m.selectedIndex, c.stored);
  EXPECT_EQ(m.GetSelected(), &m.targets[static_cast<size_t>(c.stored)]);
  ExpectNear(at(), {10.0f * (c.stored + 1), 0, -5}, "placed behind the selected target");
}

INSTANTIATE_TEST_SUITE_P(Cases, Selection,
                         testing::Values(SelectCase{"Inside", 3, 1, 1}, SelectCase{"AboveTheLast", 3, 7, 2},
                                         SelectCase{"Negative", 3, -4, 0}, SelectCase{"NoTargets", 0, 0, -1}),
                         [](const testing::TestParamInfo<SelectCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(MannedTest, ANewSelectionRestartsFromTheCamera) {
  CameraManned& m = Manned({{0, 0, 0}, {5, 0, 0}});
  m.inputType = CameraManned::InputType::Data;
  m.useRotation = false;
  m.InputAxis({-60, 0, 0});
  // A single InputAxis call keeps acting: two frames at 60 / 60 = 1 unit each give 2. The pan runs
  // against the sign of the input.
  Step(2);
  EXPECT_NEAR(m.translationValues.x, 2, 1e-3f);
  // Without this the old input would go on panning after the new selection and hide the restart at
  // 0.
  m.InputAxis({0, 0, 0});
  // Euler takes pitch first, then yaw, while rotationValues holds yaw in x and pitch in y.
  m.transform().SetRotation(engine::Euler(20, 30, 0));
  m.selectedIndex = 1;
  Step();
  EXPECT_EQ(m.lastSelected, 1);
  EXPECT_NEAR(m.translationValues.x, 0, 1e-3f) << "the pan starts over";
  EXPECT_NEAR(m.rotationValues.x, 30, 1e-3f) << "yaw from the camera";
  EXPECT_NEAR(m.rotationValues.y, 20, 1e-3f) << "pitch from the camera";
  ExpectNear(at(), {5, 0, -5}, "behind the new target");
}

TEST_F(MannedTest, PauseAndAMissingTargetFreezeTheCamera) {
  CameraManned& m = Manned({{3, 0, 0}});
  m.inputType = CameraManned::InputType::Data;
  m.Pause(true);
  Step(2);
  ExpectNear(at(), {0, 0, 0}, "paused");
  // The target is destroyed while paused, so the camera has no frame in which it could move to it.
  // The entry stays in the list with an empty target.
  engine::Destroy(&m.targets[0].target->gameObject());
  Step();  // gone at the end of the frame
  m.Pause(false);
  Step(2);
  ExpectNear(at(), {0, 0, 0}, "the target is gone");
}

TEST_F(MannedTest, TheMainCameraReadsNoneOnceItIsDestroyed) {
  EXPECT_EQ(CameraManned::MainCamera(), nullptr);
  CameraManned& first = Manned({});
  // A camera becomes the main one when it starts, which takes a frame.
  Step();
  EXPECT_EQ(CameraManned::MainCamera(), &first);
  CameraManned& second = Manned({});
  Step();
  EXPECT_EQ(CameraManned::MainCamera(), &second) << "the last one that started";
  engine::Destroy(&second.gameObject());
  Step();
  // The first camera is still alive but does not take over again.
  EXPECT_EQ(CameraManned::MainCamera(), nullptr);
  Restart();
  EXPECT_EQ(CameraManned::MainCamera(), nullptr) << "a new world starts without one";
}

TEST_F(MannedTest, ItsGameStateEnablesItAndTakesTheCamerasPose) {
  // The default state A does not list the camera's type and B does. The file has to exist before
  // the first frame, in which the camera is switched off.
  content.Write("resources/States.json", R"({"type": "Oskavel.Tools.GameStatesDatabase",
      "states": {"_data": [{"name": "Play", "id": "A"}, {"name": "Look", "id": "B"}]},
      "defaultState": "A", "typeData": [{"type": "Oskavel.Tools.CameraManned", "ids": ["B"]}]})");
  CameraManned& m = Manned({{0, 0, 0}});
  m.transform().SetPositionAndRotation({3, 4, -5}, engine::Euler(15, 40, 0));
  Step();
  EXPECT_FALSE(m.enabled()) << "state A does not list it";
  Oskavel::Tools::GameStates::Instance()->ChangeState("B");
  // No frame runs between the state change and these checks, so both the enabling and the reading
  // of the pose happen within ChangeState.
  EXPECT_TRUE(m.enabled());
  EXPECT_NEAR(m.rotationValues.x, 40, 1e-3f);
  EXPECT_NEAR(m.rotationValues.y, 15, 1e-3f);
  // The target is at the origin, so the camera's x and y of 3 and 4 are themselves the pan.
  EXPECT_NEAR(m.translationValues.x, 3, 1e-3f);
  EXPECT_NEAR(m.translationValues.y, 4, 1e-3f);
}

}  // namespace
