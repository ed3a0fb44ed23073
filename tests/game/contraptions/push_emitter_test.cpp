/*
 * Plays recorded touches against press and press-and-hold buttons and checks which receivers are
 * notified, in what order and how often. Each receiver appends its object's name to a vector owned
 * by the running fixture, so a test sets up buttons, plays a recording and compares the whole
 * vector. The buttons of a test share one touch manager, whose release list must be empty once no
 * button waits for a release.
 */
#include "game/contraptions/push_emitter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/scene/component_type.hpp"
#include "game/contraptions/push_release_emitter.hpp"
#include "support/touch_fixture.hpp"

namespace {

using engine::InputEvent;
using engine::InputRecording;
using Oskavel::TumboKruffel::Push_Emitter;
using Oskavel::TumboKruffel::Push_Receiver;
using Oskavel::TumboKruffel::PushRelease_Emitter;

// AddComponent creates Counter without arguments, so it reaches the vector through this pointer.
// It is null while no PushTest exists, and Counter then drops the notification.
std::vector<std::string>* gNotes = nullptr;

/// Notes each notification as its object's name.
class Counter : public Push_Receiver {
 public:
  void OnNotify() override {
    if (gNotes != nullptr) gNotes->push_back(name());
  }
};
TUMBO_COMPONENT(Counter, "Tests.Counter");

class PushTest : public tumbo_test::TouchTest {
 protected:
  PushTest() {
    gNotes = &notes;
    Manager(Oskavel::Tools::TouchEventManager::TouchRange::Dimension_3);
  }
  // The members and the base fixture are destroyed after this body, so clearing the pointer first
  // keeps a notification during teardown from writing to a dead vector.
  ~PushTest() override { gNotes = nullptr; }

  engine::Handle<Push_Receiver> Receiver(const char* name) {
    return world().CreateGameObject(name)->AddComponent<Counter>();
  }
  template <class T>
  T* Button(const char* name, engine::Vector3 position) {
    return Box(name, position)->AddComponent<T>();
  }

  std::vector<std::string> notes;
};

TEST_F(PushTest, ReceiversAreNotifiedInOrderAtEachPress) {
  auto* a = Button<Push_Emitter>("A", {0, 0, 0});
  // The null entry has to be skipped: each press adds exactly two notes.
  a->receivers = {Receiver("first"), Receiver("second"), nullptr};
  InputRecording r = Tap(Pixel({0, 0, 0}), 0);
  r.Add(3, InputEvent::TouchDown(5, Pixel({0, 0, 0})));
  r.Add(4, InputEvent::TouchUp(5));
  Play(r, 6);
  EXPECT_EQ(notes, (std::vector<std::string>{"first", "second", "first", "second"}));
  EXPECT_EQ(log.Count("Press A"), 2);
  EXPECT_TRUE(Oskavel::Tools::TouchEventManager::Instance()->OnRelease.empty());
}

TEST_F(PushTest, ButtonsToggleEachOther) {
  auto* a = Button<Push_Emitter>("A", {-3, 0, 0});
  auto* b = Button<Push_Emitter>("B", {3, 0, 0});
  // A button is itself a receiver, so B can stand in A's list, and a notification flips whether B
  // is enabled.
  a->receivers = {b};
  b->receivers = {Receiver("lamp")};
  const engine::Vector2 pa = Pixel({-3, 0, 0});
  const engine::Vector2 pb = Pixel({3, 0, 0});
  InputRecording r;
  int frame = 0;
  // The presses are recorded for frames 0 (A), 3 (B), 6 (A) and 9 (B), each released one frame
  // later. The recording runs on through the Step calls, so the checks come after 4, 7, 10 and 13
  // frames.
  for (engine::Vector2 p : {pa, pb, pa, pb}) {
    r.Add(frame, InputEvent::TouchDown(5, p));
    r.Add(frame + 1, InputEvent::TouchUp(5));
    frame += 3;
  }
  Play(r, 4);
  EXPECT_FALSE(b->enabled()) << "pressing A disables B";
  Step(3);
  EXPECT_TRUE(notes.empty()) << "a disabled B ignores its press";
  Step(3);
  EXPECT_TRUE(b->enabled()) << "pressing A again enables B";
  Step(3);
  EXPECT_EQ(notes, (std::vector<std::string>{"lamp"}));
}

// The two buttons differ in IdInterraction: the push button answers 0, the hold button raises.
TEST_F(PushTest, UnneededContractMembersRaiseNotImplemented) {
  auto* push = Button<Push_Emitter>("A", {0, 0, 0});
  auto* hold = Button<PushRelease_Emitter>("B", {3, 0, 0});
  EXPECT_TRUE(push->Enabled());
  EXPECT_TRUE(hold->Enabled());
  EXPECT_EQ(push->IdInterraction(), 0);
  EXPECT_THROW(push->Enabled(false), engine::NotImplementedError);
  EXPECT_THROW(hold->Enabled(false), engine::NotImplementedError);
  EXPECT_THROW((void)hold->IdInterraction(), engine::NotImplementedError);
}

struct HoldCase {
  const char* name;
  InputRecording recording;
  int frames;
  bool pause;  // pause the manager after the frames
  std::vector<std::string> notes;
};

// The cases are built before any fixture exists, so the recordings use fixed pixels instead of
// Pixel(), and {640, 360} has to land on the button at the origin.
InputRecording HeldThenReleased() {
  InputRecording r;
  r.Add(0, InputEvent::TouchDown(5, {640, 360}));
  r.Add(4, InputEvent::TouchUp(5));
  return r;
}

// Finger 6 lifts at frame 2 while finger 5 stays down until frame 4. One "up" is expected: the
// first release by either finger ends the hold, and the later one adds nothing.
InputRecording SecondFingerReleases() {
  InputRecording r;
  r.Add(0, InputEvent::TouchDown(5, {640, 360}));
  r.Add(1, InputEvent::TouchDown(6, {50, 50}));
  r.Add(2, InputEvent::TouchUp(6));
  r.Add(4, InputEvent::TouchUp(5));
  return r;
}

InputRecording HeldOnly() {
  InputRecording r;
  r.Add(0, InputEvent::TouchDown(5, {640, 360}));
  return r;
}

class HoldButton : public PushTest, public testing::WithParamInterface<HoldCase> {};

TEST_P(HoldButton, NotifiesOnceAtThePressAndOnceAtTheFirstRelease) {
  const HoldCase& c = GetParam();
  auto* hold = Button<PushRelease_Emitter>("Hold", {0, 0, 0});
  hold->pushReceivers = {Receiver("down")};
  hold->releaseReceivers = {Receiver("up")};
  Play(c.recording, c.frames);
  // Pausing has to count as a release for a held button, as this recording has no TouchUp that
  // could bring the "up".
  if (c.pause) Oskavel::Tools::TouchEventManager::Instance()->Pause();
  EXPECT_EQ(notes, c.notes);
  EXPECT_TRUE(Oskavel::Tools::TouchEventManager::Instance()->OnRelease.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HoldButton,
    testing::Values(HoldCase{"PressedAndReleased", HeldThenReleased(), 7, false, {"down", "up"}},
                    HoldCase{"AnotherFingersRelease", SecondFingerReleases(), 7, false, {"down", "up"}},
                    HoldCase{"PauseReleases", HeldOnly(), 3, true, {"down", "up"}}),
    [](const testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

// The hold is still open when the world quits, and the release list seen after the restart must
// not carry the old button over.
TEST_F(PushTest, EndingTheWorldWhileAButtonIsHeldIsQuiet) {
  auto* hold = Button<PushRelease_Emitter>("Hold", {0, 0, 0});
  hold->releaseReceivers = {Receiver("up")};
  Play(HeldOnly(), 2);
  world().Quit();
  Restart();
  EXPECT_EQ(Oskavel::Tools::TouchEventManager::Instance()->OnRelease.size(), 0u);
}

}  // namespace
