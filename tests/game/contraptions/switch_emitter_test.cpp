/*
 * Taps a switch and checks the states it steps through, the order of its notifications and the ids
 * its receivers get. Each listener writes its name, its id and the received state to the running
 * fixture's vector. The switch is filled in while its object is inactive and started by one frame,
 * which already sends a first round of notifications, so expected sequences begin with the start
 * state and not with the first tap.
 */
#include "game/contraptions/switch_emitter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/scene/component_type.hpp"
#include "support/touch_fixture.hpp"

namespace {

using engine::InputEvent;
using engine::InputRecording;
using Oskavel::TumboKruffel::Switch_Emitter;
using Oskavel::TumboKruffel::Switch_Receiver;
using Mode = Switch_Emitter::EIncrementation;

// The comparison lets a test match whole lists, checking order, ids and states together. The
// viewer has id -1, the states count up from 0.
struct Note {
  std::string receiver;
  int id;
  int active;
  friend bool operator==(const Note&, const Note&) = default;
};
std::vector<Note>* gNotes = nullptr;

/// Notes each notification with its object's name, its id and the state.
class Listener : public Switch_Receiver {
 public:
  void OnNotify(int activeID) override {
    if (gNotes != nullptr) gNotes->push_back({name(), _id, activeID});
  }
};
TUMBO_COMPONENT(Listener, "Tests.SwitchListener");

class SwitchTest : public tumbo_test::TouchTest {
 protected:
  SwitchTest() {
    gNotes = &notes;
    Manager(Oskavel::Tools::TouchEventManager::TouchRange::Dimension_3);
  }
  // Cleared before the members and the base fixture go, so a late notification is dropped.
  ~SwitchTest() override { gNotes = nullptr; }

  engine::Handle<Switch_Receiver> Receiver(const std::string& name) {
    return world().CreateGameObject(name)->AddComponent<Listener>();
  }
  /// A switch at the origin with `n` listeners "s0".. and the viewer "v",
  /// woken and started.
  Switch_Emitter* MakeSwitch(Mode mode, int n, int defaultState) {
    engine::GameObject* o = Box("Switch", {0, 0, 0});
    // Inactive until the fields are set, so the switch wakes and starts with its mode, default
    // state, viewer and states complete.
    o->SetActive(false);
    auto* s = o->AddComponent<Switch_Emitter>();
    s->comportment = mode;
    s->defaultState = defaultState;
    s->viewer = Receiver("v");
    for (int i = 0; i < n; ++i) s->states.push_back(Receiver("s" + std::to_string(i)));
    o->SetActive(true);
    Step();
    return s;
  }
  /// `count` taps of finger 5 on the switch, two frames apart.
  void Taps(int count) {
    InputRecording r;
    for (int i = 0; i < count; ++i) {
      r.Add(2 * i, InputEvent::TouchDown(5, Pixel({0, 0, 0})));
      r.Add(2 * i + 1, InputEvent::TouchUp(5));
    }
    // The last release is at frame 2 * count - 1: three taps end at frame 5, and 7 frames are
    // played.
    Play(r, 2 * count + 1);
  }
  /// The state each notification of the viewer carried.
  std::vector<int> ViewerStates() const {
    // The viewer is notified at each step, even with an empty state list, so its notes trace the
    // switch with one entry per step.
    std::vector<int> states;
    for (const Note& n : notes) {
      if (n.receiver == "v") states.push_back(n.active);
    }
    return states;
  }

  std::vector<Note> notes;
};

struct SequenceCase {
  const char* name;
  Mode mode;
  int states;
  int defaultState;
  /// The state at start, then after each tap.
  std::vector<int> sequence;
};

class SwitchSequence : public SwitchTest, public testing::WithParamInterface<SequenceCase> {};

TEST_P(SwitchSequence, TapsStepThroughTheStates) {
  const SequenceCase& c = GetParam();
  Switch_Emitter* s = MakeSwitch(c.mode, c.states, c.defaultState);
  // The first entry is the start, so a sequence of five needs four taps.
  Taps(static_cast<int>(c.sequence.size()) - 1);
  EXPECT_EQ(ViewerStates(), c.sequence);
  EXPECT_EQ(s->_currentState, c.sequence.back());
}

// A ping-pong turns when it reaches an end or is held there. From 2 of three states, the first tap
// stays at 2 and turns, then come 1, 0, 1. From -1 it reaches 0 and turns down, is held at 0 and
// turns up, then moves to 1. The loop from -5 steps to -4, whose remainder by 3 is -1, which wraps
// to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchSequence,
    testing::Values(SequenceCase{"LoopOfThree", Mode::Loop, 3, 0, {0, 1, 2, 0, 1}},
                    SequenceCase{"PingPongOfThree", Mode::PingPong, 3, 0, {0, 1, 2, 1, 0, 1}},
                    SequenceCase{"PingPongOfTwo", Mode::PingPong, 2, 0, {0, 1, 0, 1, 0}},
                    SequenceCase{"PingPongOfOne", Mode::PingPong, 1, 0, {0, 0, 0}},
                    SequenceCase{"PingPongFromTheLastState", Mode::PingPong, 3, 2, {2, 2, 1, 0, 1}},
                    SequenceCase{"LoopFromTheLastState", Mode::Loop, 3, 2, {2, 0, 1}},
                    // A state below the list wraps into it (a plain remainder stays negative).
                    SequenceCase{"LoopFromANegativeState", Mode::Loop, 3, -5, {-5, 2, 0, 1}},
                    // Reaching an end turns round, even coming from below the list.
                    SequenceCase{"PingPongFromANegativeState", Mode::PingPong, 3, -1, {-1, 0, 0, 1}},
                    // Without states the step would divide by zero: the state stays.
                    SequenceCase{"LoopWithoutStates", Mode::Loop, 0, 1, {1, 1, 1}},
                    SequenceCase{"PingPongWithoutStates", Mode::PingPong, 0, 0, {0, 0, 0}},
                    SequenceCase{"UnknownComportmentKeepsTheState", static_cast<Mode>(7), 3, 1, {1, 1, 1}}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

TEST_F(SwitchTest, StartNumbersAndNotifiesEveryReceiverOnceInOrder) {
  MakeSwitch(Mode::PingPong, 3, 1);
  EXPECT_EQ(notes, (std::vector<Note>{{"v", -1, 1}, {"s0", 0, 1}, {"s1", 1, 1}, {"s2", 2, 1}}));
}

TEST_F(SwitchTest, EachTapNotifiesTheViewerThenEveryStateInOrder) {
  MakeSwitch(Mode::Loop, 2, 0);
  // Drops the notes of the start, so that only the tap's round is compared.
  notes.clear();
  Taps(1);
  EXPECT_EQ(notes, (std::vector<Note>{{"v", -1, 1}, {"s0", 0, 1}, {"s1", 1, 1}}));
}

// State 1 is passed on the way up and on the way down, so the number alone does not tell the next
// state. With _direction at -1 the step goes to 0, not to 2.
TEST_F(SwitchTest, PingPongDirectionIsPartOfTheState) {
  Switch_Emitter* a = MakeSwitch(Mode::PingPong, 3, 0);
  Taps(3);  // 1, 2, 1: heading down
  ASSERT_EQ(a->_currentState, 1);
  EXPECT_EQ(a->_direction, -1);
  a->ComputeNextState();
  EXPECT_EQ(a->_currentState, 0);
}

TEST_F(SwitchTest, WithoutStatesTheViewerIsStillNotified) {
  MakeSwitch(Mode::Loop, 0, 0);
  Taps(2);
  // One note comes from the start and one from each of the two taps.
  EXPECT_EQ(notes, (std::vector<Note>{{"v", -1, 0}, {"v", -1, 0}, {"v", -1, 0}}));
}

TEST_F(SwitchTest, UnneededContractMembersRaiseNotImplemented) {
  Switch_Emitter* s = MakeSwitch(Mode::Loop, 1, 0);
  EXPECT_TRUE(s->Enabled());
  EXPECT_THROW(s->Enabled(false), engine::NotImplementedError);
  EXPECT_THROW((void)s->IdInterraction(), engine::NotImplementedError);
  EXPECT_TRUE(Oskavel::Tools::TouchEventManager::Instance()->OnRelease.empty()) << "takes no release";
}

}  // namespace
