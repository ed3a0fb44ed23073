// Selectors, controllers, players and interactions, driven by a small test
// family whose players count a lifetime down.
#include "toolkit/playback/selector.hpp"

#include <gtest/gtest.h>

#include "engine/scene/asset_store.hpp"
#include "engine/scene/component_type.hpp"
#include "support/beep_controller.hpp"
#include "support/world_fixture.hpp"
#include "toolkit/playback/emitter_container.hpp"
#include "toolkit/playback/interactable_prefab.hpp"
#include "toolkit/playback/interaction_controller.hpp"

namespace {

using Oskavel::Tools::Controller;
using Oskavel::Tools::InteractionController;
using Oskavel::Tools::Selector;
using Conditions = Selector::Conditions;
using PlayType = Selector::PlayType;

// The id goes into name.value, which is also the key under which the controller lists the players
// that the container starts.
Tests::Beep Container(const std::string& id, float length) {
  Tests::Beep b;
  b.name.value = id;
  b.length = length;
  return b;
}

class SelectorTest : public tumbo_test::WorldTest {
 protected:
  // The world owns the component, so the reference is good only while its object lives. The cases
  // that call Restart() ask for a new controller afterwards.
  Tests::BeepController& MakeController(std::vector<Tests::Beep> beeps) {
    auto* c = world().CreateGameObject("Speaker")->AddComponent<Tests::BeepController>();
    c->resources = std::move(beeps);
    return *c;
  }
  // `min` depends on the condition: the delay in seconds for Timed, one bound of the delay for
  // RangeTimed, the probability from 0 to 1 for Percentage. `max` is the other bound for
  // RangeTimed. The selector is given the controller's address, so the controller has to outlive
  // it.
  static Selector Make(Controller& c, Conditions condition, float min,
                       std::vector<std::pair<std::string, PlayType>> entries, float max = 0) {
    Selector s;
    s.controller = &c;
    s.typeCondition = condition;
    s.min = min;
    s.max = max;
    for (auto& [id, type] : entries) s.selectedValues.push_back({id, type});
    return s;
  }
  // GetPlayers gives null for a name it has no list for, and an empty list is possible too. Both
  // count as 0 here.
  static size_t Live(const Tests::BeepController& c, const std::string& id) {
    const auto players = c.GetPlayers(id);
    return players ? players->size() : 0;
  }
};

TEST_F(SelectorTest, DelaysFireEveryEntryInOrderOnceTheTimeHasPassed) {
  struct Case {
    Conditions condition;
    float min, max;
    int framesBefore;  // frames of 0.1 s with nothing started
  };
  // framesBefore stays below the shortest delay possible: 4 frames are 0.4 s against 0.5, 2 frames
  // are 0.2 s against 0.3. The last case has its bounds the wrong way round, 0.6 and 0.2, so the
  // delay may be as short as 0.2 s and just 1 frame is sure to pass with nothing started.
  for (const Case& c :
       {Case{Conditions::Default, 0, 0, 0}, Case{Conditions::Timed, 0.5f, 0, 4},
        Case{Conditions::RangeTimed, 0.3f, 0.3f, 2}, Case{Conditions::RangeTimed, 0.6f, 0.2f, 1}}) {
    Restart();
    auto& ctrl = MakeController({Container("a", 5), Container("b", 5)});
    // The list names b before a, the reverse of the controller's own order, so that the two orders
    // can be told apart.
    Selector s = Make(ctrl, c.condition, c.min,
                      {{"b", PlayType::Play}, {"", PlayType::Play}, {"a", PlayType::Play}}, c.max);
    s.Fire();
    if (c.framesBefore > 0) {
      Step(c.framesBefore, 0.1f);
      EXPECT_EQ(Live(ctrl, "a") + Live(ctrl, "b"), 0u);
      EXPECT_TRUE(s.running());
    }
    // The extra frames must carry the clock past the longest delay. For the swapped bounds that is
    // 0.1 + 0.6 = 0.7 s against 0.6; for Timed it is 0.4 + 0.2 = 0.6 s against 0.5.
    Step(c.condition == Conditions::RangeTimed && c.max < c.min ? 6 : 2, 0.1f);
    ASSERT_EQ(Live(ctrl, "a"), 1u) << static_cast<int>(c.condition);
    EXPECT_EQ(Live(ctrl, "b"), 1u);
    EXPECT_LE(ctrl.containers.at("b")[0]->updates, ctrl.containers.at("a")[0]->updates);  // b first
    EXPECT_FALSE(s.running());
  }
}

// One draw decides for the whole list. Were each entry drawn on its own, the counts of a and b
// would drift apart at 0.5.
TEST_F(SelectorTest, PercentageFiresAllOrNothing) {
  auto& ctrl = MakeController({Container("a", 5), Container("b", 5)});
  for (float probability : {1.0f, 0.0f, 0.5f}) {
    Selector s =
        Make(ctrl, Conditions::Percentage, probability, {{"a", PlayType::Play}, {"b", PlayType::Play}});
    // Forgets the players of the previous probability, so the counts below start from 0.
    ctrl.containers.clear();
    // No frame runs between the calls, so no player can end and the live count equals the number
    // of successful draws.
    for (int i = 0; i < 200; ++i) s.Fire();
    EXPECT_EQ(Live(ctrl, "a"), Live(ctrl, "b"));
    if (probability == 1) {
      EXPECT_EQ(Live(ctrl, "a"), 200u);
    } else if (probability == 0) {
      EXPECT_EQ(Live(ctrl, "a"), 0u);
    } else if (probability == 0.5f) {
      // About 100 successes are expected, with a standard deviation near 7. The limits lie some
      // seven deviations away, so chance alone practically never fails the test.
      EXPECT_TRUE(Live(ctrl, "a") > 50 && Live(ctrl, "a") < 150);
    }
  }
}

TEST_F(SelectorTest, PauseResumeAndAbortAreForcedAndNeverWait) {
  auto& ctrl = MakeController({Container("loop", -1), Container("short", 5)});
  // Started on the controller and not through the selector, which shows that the forced operations
  // find players by id, whoever started them.
  ctrl.Play(std::string("loop"));
  // Its own type says Play, its condition waits and its probability is 0:
  // the forced operations ignore all three.
  Selector s = Make(ctrl, Conditions::Percentage, 0, {{"loop", PlayType::Play}});
  s.Pause();
  EXPECT_TRUE(ctrl.containers.at("loop")[0]->IsPaused());
  s.Resume();
  EXPECT_FALSE(ctrl.containers.at("loop")[0]->IsPaused());
  // A delay of 10 s is now set, yet one step after Abort() the player is gone, so the abort cannot
  // have waited for it.
  s.typeCondition = Conditions::Timed;
  s.min = 10;
  s.Abort();
  Step();
  EXPECT_EQ(Live(ctrl, "loop"), 0u);
  EXPECT_EQ(Live(ctrl, "short"), 0u);
}

// Follows one selector through three stages, with the counts carried over from one to the next.
// The player lasts 5 s, longer than all the steps together, so no count drops by itself.
TEST_F(SelectorTest, PausedDelaysWaitAndAbortedOnesAreDropped) {
  auto& ctrl = MakeController({Container("a", 5)});
  Selector s = Make(ctrl, Conditions::Timed, 0.3f, {{"a", PlayType::Play}});
  s.Fire();
  Step(1, 0.1f);
  s.Pause();
  // One step has taken 0.1 off the 0.3 s. These ten frames would use up the remaining 0.2 s
  // several times over if the pause did not hold the countdown.
  Step(10, 0.1f);
  EXPECT_EQ(Live(ctrl, "a"), 0u);
  EXPECT_NEAR(s.GetDelay(), 0.2f, 1e-5f);
  s.Resume();
  Step(3, 0.1f);
  EXPECT_EQ(Live(ctrl, "a"), 1u);

  // Two fires are pending at once here. The second adds its own countdown and does not replace the
  // first, so 1 live player becomes 1 + 2 = 3.
  s.Fire();
  s.Pause();
  s.Fire();  // clears the pause
  Step(4, 0.1f);
  EXPECT_EQ(Live(ctrl, "a"), 3u);

  // Abort() drops the pending delay at once, as GetDelay() shows. The ten frames, 1 s in all,
  // prove that the 0.3 s countdown does not come back.
  s.Fire();
  s.Abort();
  EXPECT_EQ(s.GetDelay(), 0.0f);
  Step(10, 0.1f);
  EXPECT_EQ(Live(ctrl, "a"), 0u);  // the abort also ended the live ones
}

TEST_F(SelectorTest, ControllerPlayModes) {
  auto& ctrl = MakeController({Container("0", 5), Container("1", 5), Container("2", 5)});
  // Loop moves the position on before it plays, so starting from 0 the first container played is
  // "1" and the wrap to "0" comes third.
  ctrl.playMode = Controller::Mode::Loop;
  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i) {
    // With the old players gone, the first key in the map is the container that was just played.
    ctrl.containers.clear();
    ctrl.Play();
    order.push_back(ctrl.containers.begin()->first);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "0", "1"}));
  ctrl.positionPlay = -7;  // set badly in the editor: wraps into the list
  ctrl.Play();
  EXPECT_GE(ctrl.positionPlay, 0);
  EXPECT_LT(ctrl.positionPlay, 3);

  // Position plays the entry nearest to a position out of range, here the last one for 9, but
  // leaves the stored number as it is. SetIndex differs: it stores the corrected value, so -3
  // becomes 0.
  ctrl.containers.clear();
  ctrl.playMode = Controller::Mode::Position;
  ctrl.positionPlay = 9;
  ctrl.Play();
  EXPECT_EQ(Live(ctrl, "2"), 1u);
  EXPECT_EQ(ctrl.positionPlay, 9);
  ctrl.SetIndex(-3);
  EXPECT_EQ(ctrl.positionPlay, 0);

  ctrl.containers.clear();
  ctrl.playMode = Controller::Mode::All;
  ctrl.Play();
  EXPECT_EQ(ctrl.containers.size(), 3u);
  // One past the end, below 0 and an unknown name: all three calls start nothing, and the count
  // stays at the 3 players that All started.
  ctrl.Play(3);
  ctrl.Play(-1);
  ctrl.Play(std::string("nope"));
  EXPECT_EQ(Live(ctrl, "0") + Live(ctrl, "1") + Live(ctrl, "2"), 3u);
  EXPECT_EQ(ctrl.GetPlayers("nope"), nullptr);
}

TEST_F(SelectorTest, LifetimesOfLivePlayers) {
  struct Case {
    std::vector<float> lengths;
    float expected;
  };
  // The containers share the id "x". An endless one makes the answer -1 although another lasts 0.4
  // s, 1.2 wins over 0.4, and with nothing to play the lifetime is 0.
  for (const Case& c : {Case{{0.4f, -1}, -1}, Case{{0.4f, 1.2f}, 1.2f}, Case{{}, 0}}) {
    Restart();
    std::vector<Tests::Beep> beeps;
    for (float l : c.lengths) beeps.push_back(Container("x", l));
    auto& ctrl = MakeController(beeps);
    ctrl.Play(std::string("x"));
    EXPECT_FLOAT_EQ(ctrl.GetLifetime("x"), c.expected);
    // This selector is never fired. It still reports the same lifetime, so it reads the live
    // players of its ids and not what it started itself.
    Selector s = Make(ctrl, Conditions::Default, 0, {{"x", PlayType::Play}});
    EXPECT_FLOAT_EQ(s.GetLifetime(), c.expected);
  }
}

// Ends three players in three ways: "a" runs out, "b" is aborted while paused, "c" throws from its
// update.
TEST_F(SelectorTest, PlayersEndOnReleaseAbortOrError) {
  auto& ctrl = MakeController({Container("a", 0.25f), Container("b", -1), Container("c", 5)});
  ctrl.Play(0);
  ctrl.Play(1);
  ctrl.Play(2);
  // These shared pointers keep both players alive after the controller forgets them, so their
  // counters can still be read.
  auto looping = ctrl.containers.at("b")[0];
  auto failing = ctrl.containers.at("c")[0];
  looping->Pause();
  looping->Pause();
  EXPECT_EQ(looping->pauses, 2);  // not guarded
  ctrl.Abort(std::string("b"));
  failing->fail = true;
  Step(1, 0.1f);
  EXPECT_EQ(looping->updates, 1);  // one last update, paused or not
  EXPECT_EQ(looping->released, 1);
  EXPECT_EQ(Live(ctrl, "b"), 0u);
  EXPECT_EQ(Live(ctrl, "c"), 0u);  // dropped by the runner and forgotten
  // A player that throws is dropped without a call to Releasing(), unlike the aborted one above.
  EXPECT_EQ(failing->released, 0);
  // Three updates take 0.3 s off the 0.25 s of "a", which leaves it below 0 and ends it.
  Step(2, 0.1f);
  EXPECT_EQ(Live(ctrl, "a"), 0u);
  EXPECT_EQ(failing->updates, 1);
  // BeepPlayer does not override Reset(), and the inherited one throws. This check also covers the
  // case of no throw, which the try block below would let pass.
  EXPECT_THROW(looping->Reset(), engine::Error);
  try {
    looping->Reset();
  } catch (const engine::Error& e) {
    // The text is compared word for word.
    EXPECT_STREQ(e.what(), "Si c'est call, c'est que tu en as besoin, donc implemente le :]]]");
  }
}

// Never asks for its own release, so Abort() is what ends it in the test.
struct Item : Oskavel::Tools::EmitterContainer<int> {
  int updates = 0, ends = 0;
  bool ReleaseCondition() override { return false; }
  void Releasing() override { ++ends; }
  void Updating() override { ++updates; }
  void Pausing() override {}
  void Resuming() override {}
};

TEST_F(SelectorTest, AnAbortedPausedEmitterItemEndsOnlyAfterResume) {
  auto item = std::make_shared<Item>();
  std::string releasedId;
  item->id = "x";
  item->onRelease.push_back([&](const std::string& id, int&) { releasedId = id; });
  item->Hold();
  item->Pause();
  item->Abort();
  // Unlike a BeepPlayer, which ends in the next step even when paused, an aborted item holds its
  // end back until Resume().
  Step(3);
  EXPECT_EQ(item->ends, 0);
  item->Resume();
  Step();
  EXPECT_EQ(item->ends, 1);
  EXPECT_EQ(releasedId, "x");
}

class InteractionTest : public SelectorTest {
 protected:
  // Builds a controller with a single container named "go", so Play("go") and Play(0) start the
  // same thing. The selectors are moved in and fire when it is played.
  InteractionController& MakeInteraction(const std::string& name, std::vector<Selector> selectors) {
    auto* c = world().CreateGameObject(name)->AddComponent<InteractionController>();
    Oskavel::Tools::InteractionContainer container;
    container.name.value = "go";
    container.selectors = std::move(selectors);
    c->resources.push_back(std::move(container));
    return *c;
  }
};

TEST_F(InteractionTest, LivesAsLongAsWhatItStartedAndAbortsItOnlyWhenAborted) {
  auto& speaker = MakeController({Container("two", 2), Container("loop", -1)});
  auto& interaction =
      MakeInteraction("Combo", {Make(speaker, Conditions::Default, 0, {{"two", PlayType::Play}}),
                                Make(speaker, Conditions::Timed, 3, {{"two", PlayType::Play}})});
  interaction.Play(std::string("go"));
  // The second selector's 3 s delay outlasts the 2 s sound of the first, so it sets the lifetime.
  EXPECT_FLOAT_EQ(interaction.GetLifetime("go"), 3);
  // At 2.9 s the interaction is still live; two more frames reach 3.1 s and end it. By then the
  // first "two" is over, and the one still live was started by the delayed selector.
  Step(29, 0.1f);
  EXPECT_EQ(interaction.GetPlayers("go")->size(), 1u);
  Step(2, 0.1f);
  EXPECT_EQ(interaction.GetPlayers("go")->size(), 0u);
  EXPECT_EQ(Live(speaker, "two"), 1u);  // a natural end leaves the playbacks alone

  auto& looping = MakeInteraction("Loop", {Make(speaker, Conditions::Default, 0, {{"loop", PlayType::Play}}),
                                           Make(speaker, Conditions::Timed, 1, {{"two", PlayType::Play}})});
  looping.Play(0);
  // The endless "loop" outweighs the 1 s delay, so this interaction has no natural end and still
  // lives after 5 s.
  EXPECT_FLOAT_EQ(looping.GetLifetime("go"), -1);
  Step(50, 0.1f);
  EXPECT_EQ(looping.GetPlayers("go")->size(), 1u);
  looping.Pause();
  EXPECT_TRUE(speaker.containers.at("loop")[0]->IsPaused());
  looping.Resume();
  looping.Abort();
  Step();
  EXPECT_EQ(looping.GetPlayers("go")->size(), 0u);
  Step();  // the aborted selector's playback ends at its own next step
  EXPECT_EQ(Live(speaker, "loop"), 0u);
}

TEST_F(InteractionTest, ADueEntryMayAbortOrFireItsOwnSelectorAndAFailureStopsNoLaterDelay) {
  auto& speaker = MakeController({Container("a", 5)});
  auto& hook = MakeInteraction("Hook", {Make(speaker, Conditions::Default, 0, {{"a", PlayType::Play}})});
  Selector s = Make(hook, Conditions::Timed, 0.1f, {{"go", PlayType::Play}, {"go", PlayType::Play}});
  // Held outside the event so that each stage can swap the behaviour. The event and the lambdas
  // capture `action` and `s` by reference, so both must exist for as long as frames run.
  std::function<void()> action;
  hook.resources[0].events.push_back([&] {
    if (action) action();
  });

  action = [&] { s.Abort(); };  // the second pending entry is dropped
  s.Fire();
  Step(2, 0.1f);
  EXPECT_EQ(Live(speaker, "a"), 1u);

  // The counter lets just the first run fire again; without it the selector would refire forever.
  // Two fires with two entries each add 4 players to the 1 from before.
  int refires = 0;
  action = [&] {
    if (refires++ == 0) s.Fire();
  };
  s.Fire();
  Step(5, 0.1f);
  EXPECT_EQ(Live(speaker, "a"), 1u + 2u + 2u);

  action = [] { throw std::runtime_error("broken callback"); };
  s.Fire();
  Step(2, 0.1f);  // the runner dropped the countdown with the second entry pending
  action = nullptr;
  // With the list cut to one entry, the next Fire() accounts for one of the two new players. The
  // other goes back to the Fire() whose callback threw.
  s.selectedValues.resize(1);
  s.Fire();
  Step(3, 0.1f);
  EXPECT_EQ(Live(speaker, "a"), 5u + 2u);  // both left entries ran again
  EXPECT_FALSE(s.running());
}

TEST_F(InteractionTest, UseGlobalReachesEveryRegisteredCopyOfTheTemplate) {
  content.Write("templates/Lamp.json", R"({"name": "Lamp", "id": "lamp", "components": [
      {"type": "Tests.BeepController", "resources": [{"name": {"value": "on"}, "length": 5}]},
      {"type": "Oskavel.Tools.InteractionController", "resources": [{"name": {"value": "glow"},
        "selectors": [{"controller": "lamp", "selectedValues": [{"selectedValue": "on"}]}]}]}]})");
  // Lists the same template twice with an empty slot between, to show that neither yields an extra
  // name or hides a copy.
  content.Write("resources/Interactions.json", R"({"type": "Oskavel.Tools.InteractablePrefab",
      "prefabs": ["asset:templates/Lamp", null, "asset:templates/Lamp"]})");
  engine::GameObject* lamp = world().assets().Template("Lamp");
  ASSERT_NE(lamp, nullptr);
  std::vector<engine::GameObject*> copies;
  for (int i = 0; i < 3; ++i) copies.push_back(world().Instantiate(*lamp));
  EXPECT_EQ(copies[0]->name, "Lamp");  // a copy keeps the template's name

  auto* registry = Oskavel::Tools::InteractablePrefab::GetDefaultData();
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(registry->GetNames(), (std::vector<std::string>{"Lamp"}));
  EXPECT_EQ(registry->GetTriggerInteraction("Lamp").size(), 3u);  // survives the duplicate and the empty slot
  EXPECT_TRUE(registry->GetTriggerInteraction("Nope").empty());

  // The selector points at copies[1] alone, so a player on copies[0] can only come from useGlobal.
  Selector global = Make(*copies[1]->GetComponent<InteractionController>(), Conditions::Default, 0,
                         {{"glow", PlayType::Play}});
  global.useGlobal = true;
  // The step lets the destruction take effect before the selector fires. From here on copies[2]
  // must not be touched, which is why the loop stops at 2.
  world().Destroy(copies[2]);
  Step();
  global.Fire();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(copies[i]->GetComponent<InteractionController>()->GetPlayers("glow")->size(), 1u) << i;
  }
  Selector plain = Make(*copies[0]->GetComponent<Tests::BeepController>(), Conditions::Default, 0,
                        {{"on", PlayType::Play}});
  plain.useGlobal = true;  // not an interaction template: nothing, no crash
  plain.Fire();
  EXPECT_FALSE(log.ContainsError(""));
}

}  // namespace
