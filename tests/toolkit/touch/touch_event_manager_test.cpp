/*
 * Drives the TouchEventManager with recorded touches and mouse input and checks what reaches the
 * objects on screen. Boxes carry a Probe, which writes each call it gets into one list shared
 * through `gCalls`, so a test can compare the order across objects. A test creates the manager,
 * places its touchables, plays a recording for some frames and then reads the list, the manager's
 * input flags and its OnRelease and OnDrag handlers. A pressed Probe has to take its own handlers
 * out when its finger goes up, and several tests make it fail at that point to see what the
 * manager does with the handler left behind.
 */
#include "toolkit/touch/touch_event_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/touch_fixture.hpp"

namespace {

using engine::InputEvent;
using engine::InputRecording;
using Oskavel::Tools::IDragable;
using Oskavel::Tools::PointerData;
using Oskavel::Tools::PointerHandler;
using Oskavel::Tools::TouchEventManager;
using Range = TouchEventManager::TouchRange;
using Calls = std::vector<std::string>;

// A global because the probes are made by AddComponent, which takes no arguments here. The fixture
// sets it for the length of one test.
Calls* gCalls = nullptr;

/// Notes every call as "name:what"; lets go of the lists at its release.
class Probe : public engine::MonoBehaviour, public IDragable {
 public:
  bool touchEnabled = true;
  // The throw comes after the note, so a failing press still shows in the list.
  bool failPress = false;
  // Throws before the handlers are removed, so the probe stays registered unless the manager drops
  // it.
  bool failRelease = false;

  [[nodiscard]] int IdInterraction() const override { return _id; }
  [[nodiscard]] bool Enabled() const override { return touchEnabled; }
  void Enabled(bool value) override { touchEnabled = value; }
  void OnPress(PointerData& pe) override {
    // Kept so that OnRelease can tell its own finger from the others.
    _id = pe.IdPointer();
    Note("press");
    if (failPress) throw engine::Error("press broke");
  }
  void OnDrag(PointerData& pe) override { Note(pe.Type() == PointerData::TypeEvent::Drag ? "drag" : "stay"); }
  // Called for the release of other pointers as well, and notes those too. It lets go for its own
  // pointer or for a cancel, whichever pointer the cancel carries. The handlers are removed from
  // inside the call, so the manager's walk over the list has to cope with entries that vanish.
  void OnRelease(PointerData& pe) override {
    Note(pe.Type() == PointerData::TypeEvent::Cancel ? "cancel" : "release");
    if (failRelease) throw engine::Error("release broke");
    if (pe.IdPointer() != _id && pe.Type() != PointerData::TypeEvent::Cancel) return;
    TouchEventManager* m = TouchEventManager::Instance();
    m->OnRelease.Remove(PointerHandler::Release(*this));
    m->OnDrag.Remove(PointerHandler::Drag(*this));
  }

 private:
  void Note(const char* what) {
    if (gCalls != nullptr) gCalls->push_back(name() + ":" + what);
  }
  int _id = 0;
};
TUMBO_COMPONENT(Probe, "Tests.Probe");

class TouchManagerTest : public tumbo_test::TouchTest {
 protected:
  TouchManagerTest() { gCalls = &calls; }
  // `calls` is destroyed before the base fixture. With the pointer cleared, a probe that is still
  // called during that teardown writes nowhere.
  ~TouchManagerTest() override { gCalls = nullptr; }

  // With the default position the box lies under Centre(), where most recordings press. `flat`
  // gives it a 2D collider instead of a solid one.
  Probe* Touchable(const char* name, engine::Vector3 position = {0, 0, 0}, bool flat = false) {
    return Box(name, position, flat)->AddComponent<Probe>();
  }
  static engine::Vector2 Centre() { return {640, 360}; }

  Calls calls;
};

// One object of a search scene. The cases fill the fields by position, so a new field belongs at
// the end or the existing cases change their meaning.
struct Piece {
  const char* name;
  // The smaller value is nearer to the camera: A at 0 is hit before B at 2.
  float z = 0;
  // A Holder has no collider, so a press can reach it only through a child, by bubbling.
  enum Kind { Solid, Flat, Holder } kind = Solid;
  bool touchable = true;
  // Looked up by name while the scene is built, so the parent must come before its child in the
  // list.
  const char* parent = nullptr;
  bool trigger = false;
  // This is the probe's own Enabled() answer, while componentEnabled switches the component
  // itself. The search must respect both.
  bool touchEnabled = true;
  bool componentEnabled = true;
  bool failPress = false;
};

struct SearchCase {
  const char* name;
  std::vector<Piece> pieces;
  Range range = Range::Both;
  // The three flags follow one another and are set by position. Swapping two of them still
  // compiles but tests something else.
  bool multipleTouch = false;
  bool bubbleTouch = false;
  bool triggerTouchable = false;
  Calls expected;
};

class PressSearch : public TouchManagerTest, public testing::WithParamInterface<SearchCase> {};

TEST_P(PressSearch, PressesTheRightTouchables) {
  const SearchCase& c = GetParam();
  TouchEventManager& m = Manager(c.range);
  m.multipleTouch = c.multipleTouch;
  m.bubbleTouch = c.bubbleTouch;
  m.triggerTouchable = c.triggerTouchable;
  for (const Piece& p : c.pieces) {
    engine::GameObject* parent = p.parent != nullptr ? engine::GameObject::Find(p.parent) : nullptr;
    engine::GameObject* o = nullptr;
    if (p.kind == Piece::Holder) {
      o = world().CreateGameObject(p.name);
      o->transform().SetPosition({0, 0, p.z});
    } else {
      o = Box(p.name, {0, 0, p.z}, p.kind == Piece::Flat, parent);
      // A box has one of the two collider kinds, so one of these lookups gives null.
      if (auto* solid = o->GetComponent<engine::BoxCollider>()) solid->isTrigger = p.trigger;
      if (auto* flat = o->GetComponent<engine::BoxCollider2D>()) flat->isTrigger = p.trigger;
    }
    if (p.touchable) {
      Probe* probe = o->AddComponent<Probe>();
      probe->touchEnabled = p.touchEnabled;
      probe->failPress = p.failPress;
      probe->SetEnabled(p.componentEnabled);
    }
  }
  Play(Tap(Centre()), 3);
  EXPECT_EQ(calls, c.expected);
  // Holds for the failing press as well: its probe never gets a release, so it must not have been
  // registered.
  EXPECT_TRUE(m.OnRelease.empty()) << "every pressed probe let go";
}

using K = Piece::Kind;
// Without multipleTouch a search stops at its nearest touchable, but the solid and the flat search
// each have their own limit, so BothSearchesRun presses A and B. With bubbling, a hit on child C
// presses its parent P, and B behind it gets nothing. The two searches differ when a hit has no
// touchable anywhere up its chain: the solid one goes on to B, while the flat one ends there.
// Without bubbling the flat one goes on too.
INSTANTIATE_TEST_SUITE_P(
    Cases, PressSearch,
    testing::Values(
        SearchCase{"StackedNearestOnly",
                   {{"A", 0}, {"B", 2}},
                   Range::Both,
                   false,
                   false,
                   false,
                   {"A:press", "A:release"}},
        SearchCase{"StackedMultiple",
                   {{"B", 2}, {"A", 0}},
                   Range::Both,
                   true,
                   false,
                   false,
                   {"A:press", "B:press", "A:release", "B:release"}},
        SearchCase{"Stacked2DMultiple",
                   {{"B", 2, K::Flat}, {"A", 0, K::Flat}},
                   Range::Dimension_2,
                   true,
                   false,
                   false,
                   {"A:press", "B:press", "A:release", "B:release"}},
        SearchCase{"TwoDimensionsOnlyMissSolids", {{"A", 0}}, Range::Dimension_2, false, false, false, {}},
        SearchCase{"BothSearchesRun",
                   {{"A", 0, K::Flat}, {"B", 2}},
                   Range::Both,
                   false,
                   false,
                   false,
                   {"A:press", "B:press", "A:release", "B:release"}},
        SearchCase{"NotEnabledPassedOver",
                   {{"A", 0, K::Solid, true, nullptr, false, false}, {"B", 2}},
                   Range::Both,
                   false,
                   false,
                   false,
                   {"B:press", "B:release"}},
        SearchCase{"DisabledComponentPassedOver",
                   {{"A", 0, K::Solid, true, nullptr, false, true, false}, {"B", 2}},
                   Range::Both,
                   false,
                   false,
                   false,
                   {"B:press", "B:release"}},
        SearchCase{"TriggerIgnored",
                   {{"A", 0, K::Solid, true, nullptr, true}, {"B", 2}},
                   Range::Both,
                   false,
                   false,
                   false,
                   {"B:press", "B:release"}},
        SearchCase{"TriggerTouchable",
                   {{"A", 0, K::Solid, true, nullptr, true}, {"B", 2}},
                   Range::Both,
                   false,
                   false,
                   true,
                   {"A:press", "A:release"}},
        SearchCase{"BubbleSolid",
                   {{"P", 0, K::Holder}, {"C", 0, K::Solid, false, "P"}, {"B", 2}},
                   Range::Both,
                   false,
                   true,
                   false,
                   {"P:press", "P:release"}},
        SearchCase{"BubbleFlat",
                   {{"P", 0, K::Holder}, {"C", 0, K::Flat, false, "P"}, {"B", 2, K::Flat}},
                   Range::Dimension_2,
                   false,
                   true,
                   false,
                   {"P:press", "P:release"}},
        SearchCase{"SolidChainWithoutTouchableMovesOn",
                   {{"A", 0, K::Solid, false}, {"B", 2}},
                   Range::Both,
                   false,
                   true,
                   false,
                   {"B:press", "B:release"}},
        SearchCase{"FlatChainWithoutTouchableEndsTheSearch",
                   {{"A", 0, K::Flat, false}, {"B", 2, K::Flat}},
                   Range::Dimension_2,
                   false,
                   true,
                   false,
                   {}},
        SearchCase{"FlatWithoutTouchableNoBubbleMovesOn",
                   {{"A", 0, K::Flat, false}, {"B", 2, K::Flat}},
                   Range::Dimension_2,
                   false,
                   false,
                   false,
                   {"B:press", "B:release"}},
        SearchCase{"FailingPressIsIsolated",
                   {{"A", 0, K::Solid, true, nullptr, false, true, true, true}, {"B", 2}},
                   Range::Both,
                   false,
                   false,
                   false,
                   {"A:press", "B:press", "B:release"}}),
    [](const testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST_F(TouchManagerTest, FailingPressIsLoggedWithTheObjectName) {
  Manager();
  Touchable("Crumb")->failPress = true;
  Play(Tap(Centre()), 3);
  EXPECT_TRUE(log.ContainsError("OnPress failed on Crumb: press broke")) << log.Text();
}

// `held` is what the probe must note in the frame between press and release, and the two flags are
// what the manager must report in that same frame.
struct MoveCase {
  const char* name;
  float move;  // pixels the finger moves in frame 1
  const char* held;
  bool drag;
  bool stay;
};

class DeadZone : public TouchManagerTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(DeadZone, MovesUpToTheDeadZoneStay) {
  const MoveCase& c = GetParam();
  TouchEventManager& m = Manager();
  Touchable("P");
  InputRecording r;
  r.Add(0, InputEvent::TouchDown(5, Centre()));
  // The resting case sends no move event at all, so a finger without news must also count as
  // staying.
  if (c.move != 0) r.Add(1, InputEvent::TouchMove(5, Centre() + engine::Vector2(c.move, 0)));
  r.Add(2, InputEvent::TouchUp(5));
  // Two frames run the press and the move but not the release, so the flags are read while the
  // finger is still down. The next Step(1) plays the release.
  Play(r, 2);
  EXPECT_EQ(m.IsInputDrag(), c.drag);
  EXPECT_EQ(m.IsInputStay(), c.stay);
  EXPECT_TRUE(m.IsInputDragOrStay());
  EXPECT_FALSE(m.IsInputDown());
  Step(1);
  EXPECT_TRUE(m.IsInputUp());
  EXPECT_EQ(calls, (Calls{"P:press", std::string("P:") + c.held, "P:release"}));
}

// The limit itself still counts as staying: 20 pixels stay, 20.01 drag. Floats near 660 are about
// 0.00006 apart, so the extra 0.01 survives the addition to the centre.
INSTANTIATE_TEST_SUITE_P(Cases, DeadZone,
                         testing::Values(MoveCase{"Resting", 0, "stay", false, true},
                                         MoveCase{"Twenty", 20, "stay", false, true},
                                         MoveCase{"JustOver", 20.01f, "drag", true, false}),
                         [](const testing::TestParamInfo<MoveCase>& info) {
                           return std::string(info.param.name);
                         });

struct RecordingCase {
  const char* name;
  InputRecording recording;
  int frames;
  Calls expected;
};

// Down and up arrive in the same frame. Both must be delivered, press first, with no stay between
// them.
InputRecording SameFrameTap() {
  InputRecording r;
  r.Add(0, {InputEvent::TouchDown(5, {640, 360}), InputEvent::TouchUp(5, {640, 360})});
  return r;
}

// The finger rests in a corner, away from P, while the mouse presses right on it. P still gets
// nothing, because the first finger down hides the mouse.
InputRecording MouseWithFingerZero() {
  InputRecording r;
  r.Add(0, {InputEvent::TouchDown(9, {50, 50}), InputEvent::MouseMove({640, 360}), InputEvent::MouseDown(0)});
  r.Add(2, {InputEvent::MouseUp(0), InputEvent::TouchUp(9)});
  return r;
}

// Finger 9 lifts in frame 1, so when the mouse presses in frame 3 only the second finger, 8, is
// held. That one does not hide the mouse, and P is pressed.
InputRecording MouseWithFingerOne() {
  InputRecording r;
  r.Add(0, {InputEvent::TouchDown(9, {50, 50}), InputEvent::TouchDown(8, {60, 60})});
  r.Add(1, InputEvent::TouchUp(9));
  r.Add(3, {InputEvent::MouseMove({640, 360}), InputEvent::MouseDown(0)});
  r.Add(4, InputEvent::MouseUp(0));
  return r;
}

InputRecording SystemCancel() {
  InputRecording r;
  r.Add(0, InputEvent::TouchDown(5, {640, 360}));
  r.Add(1, InputEvent::TouchCancel(5));
  return r;
}

class Recordings : public TouchManagerTest, public testing::WithParamInterface<RecordingCase> {};

// P sits at the centre. The corner touches miss it and leave no trace in the list, so the expected
// calls come from the input at the centre alone.
TEST_P(Recordings, ReachTheTouchableInOrder) {
  const RecordingCase& c = GetParam();
  Manager();
  Touchable("P");
  Play(c.recording, c.frames);
  EXPECT_EQ(calls, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Recordings,
    testing::Values(RecordingCase{"TapInOneFrame", SameFrameTap(), 3, {"P:press", "P:release"}},
                    RecordingCase{"FingerZeroHidesTheMouse", MouseWithFingerZero(), 4, {}},
                    RecordingCase{"OtherFingersLetTheMouseThrough",
                                  MouseWithFingerOne(),
                                  6,
                                  {"P:press", "P:stay", "P:release"}},
                    RecordingCase{"SystemCancelIsARelease", SystemCancel(), 3, {"P:press", "P:cancel"}}),
    [](const testing::TestParamInfo<RecordingCase>& info) { return std::string(info.param.name); });

TEST_F(TouchManagerTest, UiSwallowsThePress) {
  TouchEventManager& m = Manager();
  Touchable("P");
  engine::GameObject* canvas = world().CreateGameObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::RectTransform>();
  engine::GameObject* cover = world().CreateGameObject("Cover");
  cover->transform().SetParent(&canvas->transform(), false);
  auto* rect = cover->AddComponent<engine::RectTransform>();
  // With both anchors on the same canvas corner, anchoredPosition is an offset from that corner,
  // and Centre() puts the cover over P.
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->anchoredPosition = Centre();
  rect->sizeDelta = {200, 200};
  cover->AddComponent<engine::Image>();
  world().CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
  Play(Tap(Centre()), 3);
  EXPECT_TRUE(calls.empty());
  // The press must not register a handler either, not merely skip the call.
  EXPECT_TRUE(m.OnRelease.empty());
}

TEST_F(TouchManagerTest, PauseCancelsHeldTouchablesAndZeroesTheCounts) {
  TouchEventManager& m = Manager();
  Touchable("P");
  InputRecording r;
  r.Add(0, InputEvent::TouchDown(5, Centre()));
  Play(r, 2);
  EXPECT_TRUE(m.IsInputStay());
  // The cancel and the cleared flags are checked before another frame runs, so Pause() does this
  // work itself. It does not report the finger as lifted.
  m.Pause();
  EXPECT_EQ(calls, (Calls{"P:press", "P:stay", "P:cancel"}));
  EXPECT_FALSE(m.IsInputStay());
  EXPECT_FALSE(m.IsInputUp());
  Step(3);
  EXPECT_EQ(calls.size(), 3u) << "nothing is sampled while paused";
  // The recording never lifts the finger, so the first sample after the pause finds it held and
  // the stay count returns.
  m.Resume();
  Step(1);
  EXPECT_TRUE(m.IsInputStay());
}

/// Pauses the manager in the late update of one frame and resumes it in the
/// update of another, so a sample stays pending over the pause.
class Pauser : public engine::MonoBehaviour {
 public:
  int pauseAt = 0;
  int resumeAt = 0;
  void Update() override {
    if (engine::Time::frameCount() == resumeAt) TouchEventManager::Instance()->Resume();
  }
  void LateUpdate() override {
    // The late update comes after the updates of the frame, so input already sampled there is
    // caught by the pause before it is handled.
    if (engine::Time::frameCount() == pauseAt) TouchEventManager::Instance()->Pause();
  }
};
TUMBO_COMPONENT(Pauser, "Tests.Pauser");

TEST_F(TouchManagerTest, TapSplitOverAPauseIsPressedBeforeItIsReleased) {
  // The mouse was down before the manager, so its first record is a release.
  Play(
      [] {
        InputRecording r;
        r.Add(0, {InputEvent::MouseMove({50, 50}), InputEvent::MouseDown(0)});
        r.Add(1, InputEvent::MouseUp(0));
        r.Add(3, InputEvent::TouchDown(5, {640, 360}));
        r.Add(5, InputEvent::TouchUp(5));
        return r;
      }(),
      1);
  TouchEventManager& m = Manager();
  Touchable("P");
  Pauser* pauser = world().CreateGameObject("Pauser")->AddComponent<Pauser>();
  // The offsets 3 and 5 match the recording's frames for the touch down and the touch up. The
  // press is therefore still waiting when the pause begins, and must be handed out before the
  // release.
  pauser->pauseAt = engine::Time::frameCount() + 3;
  pauser->resumeAt = engine::Time::frameCount() + 5;
  Step(7);
  EXPECT_EQ(calls, (Calls{"P:press", "P:release"}));
  EXPECT_FALSE(m.paused);
}

// Each finger that lifts calls all release handlers. Finger 7, which holds nothing, lifts first: P
// notes it, throws and is dropped, while Q notes it and stays because the pointer is not its own.
// Finger 5 gives Q its second note. Finger 6 gives the third, and Q lets go.
TEST_F(TouchManagerTest, AFailingReleaseHandlerIsCalledOnceThenDropped) {
  TouchEventManager& m = Manager();
  Touchable("P")->failRelease = true;
  Touchable("Q", {0, 3, 0});
  InputRecording r;
  r.Add(0, InputEvent::TouchDown(5, Centre()));
  r.Add(1, InputEvent::TouchDown(6, Pixel({0, 3, 0})));
  r.Add(2, InputEvent::TouchDown(7, {50, 50}));
  r.Add(3, InputEvent::TouchUp(7));
  r.Add(4, InputEvent::TouchUp(5));
  r.Add(5, InputEvent::TouchUp(6));
  Play(r, 7);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "P:release"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Q:release"), 3) << "the walk went on past P each time";
  EXPECT_TRUE(m.OnRelease.empty());
  EXPECT_EQ(m.OnDrag.size(), 1u) << "P's drag handler stays; only the failing one left";
}

TEST_F(TouchManagerTest, ReleaseAllDropsAFailingHandlerToo) {
  TouchEventManager& m = Manager();
  Touchable("P")->failRelease = true;
  InputRecording r;
  r.Add(0, InputEvent::TouchDown(5, Centre()));
  Play(r, 1);
  m.ReleaseAll();
  // The probe threw before it could remove itself, so a second cancel would appear here if the
  // first call had left the handler in the list.
  m.ReleaseAll();
  EXPECT_EQ(calls, (Calls{"P:press", "P:cancel"}));
}

// The finger goes down during the pause, so the manager has no position for it. The first move of
// 5 pixels counts as a drag although it is well inside the dead zone. The next 5 pixels are
// measured from a known position and count as a stay.
TEST_F(TouchManagerTest, AMovedTouchWithoutARecordedPositionIsADrag) {
  TouchEventManager& m = Manager();
  Touchable("P");
  m.Pause();
  InputRecording r;
  r.Add(0, InputEvent::TouchDown(5, {100, 100}));
  r.Add(2, InputEvent::TouchMove(5, {105, 100}));
  r.Add(3, InputEvent::TouchMove(5, {110, 100}));
  // Plays frames 0 and 1, both paused; the moves in frames 2 and 3 come after the resume.
  Play(r, 2);
  m.Resume();
  Step(1);
  EXPECT_TRUE(m.IsInputDrag());
  Step(1);
  EXPECT_TRUE(m.IsInputStay()) << "its position was recorded";
}

TEST_F(TouchManagerTest, WithoutAMainCameraPressesHitNothing) {
  TouchEventManager& m = Manager();
  Touchable("P");
  world().Destroy(&camera->gameObject());
  // Lets the camera's destruction take effect before the tap is played.
  Step();
  Play(Tap(Centre()), 3);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(m.IsInputDown());
  EXPECT_FALSE(log.ContainsError(""));
}

TEST_F(TouchManagerTest, TheRoutineEndsWithTheManagerAndADestroyedTouchableIsSkipped) {
  Manager();
  Touchable("P");
  Probe* gone = Touchable("Gone", {0, 0, 2});
  // Gone stands behind P, so without this the press would stop at P.
  TouchEventManager::Instance()->multipleTouch = true;
  InputRecording r;
  r.Add(0, InputEvent::TouchDown(5, Centre()));
  r.Add(2, InputEvent::TouchUp(5));
  world().GetSystem<engine::InputSystem>()->SetSource(std::make_unique<engine::RecordingInputSource>(r));
  Step(1);
  // Gone still gets the stay of the next frame, because the destruction takes effect later than
  // the call. It is missing from the release in the frame after, although it never removed its
  // handlers.
  world().Destroy(&gone->gameObject());
  Step(3);
  EXPECT_EQ(calls, (Calls{"P:press", "Gone:press", "P:stay", "Gone:stay", "P:release"}));
  // Taken while the manager lives, so the count below must fall by exactly its one routine.
  const size_t routines = world().routines().Count();
  world().Destroy(&TouchEventManager::Instance()->gameObject());
  Step(1);
  EXPECT_EQ(world().routines().Count(), routines - 1);
  // Asking for the instance after the old one is gone must give a new manager that has already
  // started.
  TouchEventManager* fresh = TouchEventManager::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->started);
}

}  // namespace
