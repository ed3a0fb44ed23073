/*
 * Connects a loop switch to three kinds of receivers and checks what each does to its animator or
 * animation: a boolean that is on for one state, an integer that holds the state, and a playback
 * speed that eases to the state's entry. The fixtures build the switch inactive, then start it
 * with one frame, so the default state is applied before any tap. Later taps are played through
 * the touch manager. The last test builds the same wiring from a scene file and calls methods by
 * name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_manager.hpp"
#include "game/contraptions/switch_animation_speed_receiver.hpp"
#include "game/contraptions/switch_emitter.hpp"
#include "game/contraptions/switch_on_off_receiver.hpp"
#include "game/contraptions/switch_variator_receiver.hpp"
#include "support/touch_fixture.hpp"

namespace {

using Oskavel::TumboKruffel::Switch_Emitter;
using Oskavel::TumboKruffel::SwitchAnimationSpeed_Receiver;
using Oskavel::TumboKruffel::SwitchOnOff_Receiver;
using Oskavel::TumboKruffel::SwitchVariator_Receiver;
using Mode = Switch_Emitter::EIncrementation;

class SwitchReceivers : public tumbo_test::TouchTest {
 protected:
  SwitchReceivers() { Manager(Oskavel::Tools::TouchEventManager::TouchRange::Dimension_3); }

  /// A loop switch at the origin, started, over `n` states; `make(i)` gives
  /// the receiver of state i, `viewer` the viewer.
  template <class Make>
  Switch_Emitter* MakeSwitch(int n, int defaultState, Make make,
                             engine::Handle<Oskavel::TumboKruffel::Switch_Receiver> viewer = {}) {
    engine::GameObject* o = Box("Switch", {0, 0, 0});
    // Keeps the switch from waking before its viewer and states are filled in.
    o->SetActive(false);
    auto* s = o->AddComponent<Switch_Emitter>();
    s->comportment = Mode::Loop;
    s->defaultState = defaultState;
    s->viewer = viewer;
    for (int i = 0; i < n; ++i) s->states.push_back(make(i));
    o->SetActive(true);
    Step();
    return s;
  }
  /// One tap on the switch now, then `frames` frames.
  void TapSwitch(int frames = 2) { Play(Tap(Pixel({0, 0, 0})), frames); }

  // Initialised after the base fixture, which provides the world, and before the constructor body
  // runs.
  engine::Animator* animator = world().CreateGameObject("Lamp")->AddComponent<engine::Animator>();
};

TEST_F(SwitchReceivers, OnOffIsOnExactlyWhileItsStateIsActiveAndOffAsTheViewer) {
  std::vector<SwitchOnOff_Receiver*> lamps;
  // Each call makes a receiver with its own boolean, "on0", "on1" and so on, on the one shared
  // animator, so the booleans show which receivers are on.
  auto lamp = [&](int i) {
    auto* r = world().CreateGameObject("lamp")->AddComponent<SwitchOnOff_Receiver>();
    r->animator = animator;
    r->animatiorBoolean = "on" + std::to_string(i);
    lamps.push_back(r);
    return r;
  };
  auto* viewer = lamp(9);
  lamps.clear();
  // Set beforehand, so that the false checked below has to come from the viewer's notification.
  animator->SetBool("on9", true);
  MakeSwitch(3, 1, lamp, viewer);
  const auto lit = [&] {
    return std::vector<bool>{animator->GetBool("on0"), animator->GetBool("on1"), animator->GetBool("on2")};
  };
  EXPECT_EQ(lit(), (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(animator->GetBool("on9")) << "the viewer stands for no state";
  TapSwitch();
  EXPECT_EQ(lit(), (std::vector<bool>{false, false, true}));
  TapSwitch();
  EXPECT_EQ(lit(), (std::vector<bool>{true, false, false}));
}

TEST_F(SwitchReceivers, VariatorSetsTheActiveState) {
  // The receivers all write the same integer, so it holds the active state whichever wrote last: 2
  // at the start, then 0 after the wrap.
  auto dial = [&](int) {
    auto* r = world().CreateGameObject("dial")->AddComponent<SwitchVariator_Receiver>();
    r->animator = animator;
    r->animatiorInt = "gear";
    return r;
  };
  MakeSwitch(3, 2, dial);
  EXPECT_EQ(animator->GetInteger("gear"), 2);
  TapSwitch();
  EXPECT_EQ(animator->GetInteger("gear"), 0);
}

class SpeedReceiver : public SwitchReceivers {
 protected:
  SpeedReceiver() {
    engine::GameObject* o = world().CreateGameObject("Fan");
    o->SetActive(false);
    player = o->AddComponent<engine::Animation>();
    player->clip = "spin";
    player->clips = {{.name = "spin", .length = 1, .loop = true}};
    // Without automatic play, an animation found playing later was started through the receiver.
    player->playAutomatically = false;
    o->SetActive(true);
  }
  /// A switch over `n` states, one speed receiver for all of them.
  void MakeSpeedSwitch(int n, int defaultState, std::vector<float> speeds) {
    receiver = world().CreateGameObject("Speed")->AddComponent<SwitchAnimationSpeed_Receiver>();
    receiver->animator = player;
    receiver->speeds = std::move(speeds);
    MakeSwitch(n, defaultState, [&](int) { return receiver; });
  }
  [[nodiscard]] float speed() { return player->defaultState()->speed; }

  engine::Animation* player = nullptr;
  SwitchAnimationSpeed_Receiver* receiver = nullptr;
};

TEST_F(SpeedReceiver, EachStateEasesToItsSpeedInAboutHalfASecondAndPlays) {
  MakeSpeedSwitch(3, 0, {0.5f, 2, 4});
  EXPECT_TRUE(player->isPlaying());
  // 40 frames are enough for a transition to end, so the speed can be compared exactly, while the
  // 10 frames after the tap are too few.
  Step(40);
  EXPECT_EQ(speed(), 0.5f);
  TapSwitch(10);
  EXPECT_GT(speed(), 0.5f);
  EXPECT_LT(speed(), 2.0f) << "still easing";
  Step(30);
  EXPECT_EQ(speed(), 2.0f) << "ends exactly on the target";
  EXPECT_FALSE(receiver->_transition.IsRunning());
}

TEST_F(SpeedReceiver, ASecondTapEasesOnFromTheSpeedReached) {
  MakeSpeedSwitch(3, 0, {1, 2, 4});
  Step(40);
  TapSwitch(8);
  // Partway from 1 to 2. The second tap aims at 4 and has to go on from here: starting again from
  // 1 would fall below this value, and jumping to 2 first would break the upper bound.
  const float reached = speed();
  ASSERT_GT(reached, 1.0f);
  ASSERT_LT(reached, 2.0f);
  TapSwitch(1);
  EXPECT_GE(speed(), reached) << "starts from where the first one got";
  EXPECT_LT(speed(), 2.0f);
  Step(40);
  EXPECT_EQ(speed(), 4.0f) << "the first transition no longer runs";
}

struct MissingSpeedCase {
  const char* name;
  int defaultState;
  int taps;
};

class SpeedWithoutEntry : public SpeedReceiver, public testing::WithParamInterface<MissingSpeedCase> {};

TEST_P(SpeedWithoutEntry, LeavesTheSpeedAndSaysSoOnce) {
  const MissingSpeedCase& c = GetParam();
  MakeSpeedSwitch(3, c.defaultState, {3, 3});
  for (int i = 0; i < c.taps; ++i) TapSwitch(40);
  Step(40);
  // The speed is 1 at first and stays there if the start state has no entry. In the cases with
  // taps, the start in state 1 has already eased it to 3, and state 2 leaves it there.
  EXPECT_EQ(speed(), c.taps == 0 ? 1.0f : 3.0f);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(log.Count("is outside the list of 2"), 1) << log.Text();
}

// With two speeds the states 0 and 1 have an entry. Four taps from 1 go to 2, 0, 1, 2, so the
// state without one comes up twice.
INSTANTIATE_TEST_SUITE_P(Cases, SpeedWithoutEntry,
                         testing::Values(MissingSpeedCase{"NegativeDefaultState", -1, 0},
                                         MissingSpeedCase{"StateBeyondTheSpeeds", 1, 1},
                                         MissingSpeedCase{"ReachedTwice", 1, 4}),
                         [](const testing::TestParamInfo<MissingSpeedCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

namespace {

// References in the scene name an object's id, and each has to find the component of the wanted
// type on that object. The gear's receiver is both the viewer and state 2, the lamp is state 0 and
// the fan state 1.
TEST_F(SwitchReceivers, LoadFromASceneFileAndOfferTheirOperations) {
  content.Write("scenes/Switches.json", R"({"objects": [
    {"name": "Gear", "id": "gear", "components": [
      {"type": "Animator"}, {"type": "SwitchVariator_Receiver", "animator": "gear", "animatiorInt": "gear"}]},
    {"name": "Lamp", "id": "lamp", "components": [
      {"type": "Animator"}, {"type": "SwitchOnOff_Receiver", "animator": "lamp", "animatiorBoolean": "on"}]},
    {"name": "Fan", "id": "fan", "components": [
      {"type": "Animation", "clip": "spin", "clips": [{"name": "spin", "length": 1, "loop": true}]},
      {"type": "SwitchAnimationSpeed_Receiver", "animator": "fan", "speeds": [1, 2, 3]}]},
    {"name": "Switch", "id": "switch", "components": [
      {"type": "BoxCollider"},
      {"type": "Switch_Emitter", "comportment": "Loop", "states": ["lamp", "fan", "gear"], "viewer": "gear",
       "defaultState": 1}]}]})");
  // Additive, so the touch manager made by the fixture stays and can deliver the tap below.
  world().scenes().LoadSceneNow("Switches", engine::LoadSceneMode::Additive);
  Step();
  engine::GameObject* gear = nullptr;
  engine::GameObject* lamp = nullptr;
  Switch_Emitter* s = nullptr;
  // The fixture has already made an object named "Lamp", and the loop keeps the last match. The
  // checks need the scene's lamp, which carries the SwitchOnOff_Receiver.
  for (engine::GameObject* o : world().AllObjects()) {
    if (o->name == "Gear") gear = o;
    if (o->name == "Lamp") lamp = o;
    if (o->name == "Switch") s = o->GetComponent<Switch_Emitter>();
  }
  ASSERT_TRUE(gear && lamp && s);
  EXPECT_EQ(s->comportment, Mode::Loop);
  EXPECT_EQ(gear->GetComponent<engine::Animator>()->GetInteger("gear"), 1);
  EXPECT_FALSE(lamp->GetComponent<engine::Animator>()->GetBool("on"));
  TapSwitch();
  EXPECT_EQ(gear->GetComponent<engine::Animator>()->GetInteger("gear"), 2);
  for (const char* op : {"RegisterAnimators", "ResolveState", "ComputeNextState"}) {
    EXPECT_NE(engine::FindOperation(*s, op), nullptr) << op;
  }
  // From 2 the loop steps to 0. The lamp is then notified directly through its operation, with
  // that state as the argument.
  engine::FindOperation(*s, "ComputeNextState")->Invoke(*s);
  auto* onOff = lamp->GetComponent<SwitchOnOff_Receiver>();
  const engine::OperationInfo* notify = engine::FindOperation(*onOff, "OnNotify");
  ASSERT_NE(notify, nullptr);
  notify->Invoke(*onOff, s->_currentState);
  EXPECT_TRUE(lamp->GetComponent<engine::Animator>()->GetBool("on")) << "state 0 is the lamp's";
  ASSERT_NE(engine::FindOperation(*onOff, "AttributID"), nullptr);
}

}  // namespace
