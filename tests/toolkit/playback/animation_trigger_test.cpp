/*
 * Checks how AnimationTrigger drives an animator: which plays take effect at once, which wait, and
 * what happens when the object is inactive, absent or destroyed. The fixture builds a Door object
 * whose controller has a trigger, a float, an int and a bool parameter, and Make fills a trigger
 * aimed at it. Tests call Play and then advance the world in 0.1 s frames past the wait. The last
 * test covers RandomStartAnimation instead, on an animator and on a legacy animation component.
 */
#include "toolkit/playback/animation_trigger.hpp"

#include <gtest/gtest.h>

#include "engine/animation/legacy_animation.hpp"
#include "engine/content/resources.hpp"
#include "support/world_fixture.hpp"
#include "toolkit/core/game_actions.hpp"
#include "toolkit/playback/random_start_animation.hpp"

namespace {

using Oskavel::Tools::AnimationTrigger;
using Type = engine::AnimatorControllerParameterType;
using TypeTrigger = AnimationTrigger::TypeTrigger;

class AnimationTriggerTest : public tumbo_test::WorldTest {
 protected:
  AnimationTriggerTest() {
    content.Write("resources/Door.json", R"({"type": "AnimatorController", "parameters": [
        {"name": "Open", "type": "Trigger"}, {"name": "Blend", "type": "Float"},
        {"name": "Step", "type": "Int"}, {"name": "Lit", "type": "Bool"}],
        "layers": [{"states": [{"name": "Idle", "length": 2, "loop": true}]}]})");
    door = world().CreateGameObject("Door");
    // The object stays inactive until the controller is assigned, so the animator becomes active
    // with its parameters and its Idle state already in place.
    door->SetActive(false);
    animator = door->AddComponent<engine::Animator>();
    animator->controller = engine::Resources::Load<engine::AnimatorController>("Door");
    door->SetActive(true);
  }
  // Leaves type and forceEnabled at their defaults; tests that depend on them set them on the
  // returned value.
  AnimationTrigger Make(const std::string& parameter, TypeTrigger kind, float delay, float maxDelay = 0) {
    AnimationTrigger t;
    t.item = door;
    t.trigger = parameter;
    t.typeClass = kind;
    t.delay = delay;
    t.maxDelay = maxDelay;
    return t;
  }
  engine::GameObject* door = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(AnimationTriggerTest, DelayedTriggersWaitAndOtherParametersTakeTheDelayAsValue) {
  struct Case {
    const char* parameter;
    TypeTrigger kind;
    float delay;
    float maxDelay;
    int framesBefore;  // frames of 0.1 s after which it has not happened yet (−1: at once)
  };
  for (const Case& c :
       {Case{"Open", TypeTrigger::Delayed, 0.5f, 0, 4}, Case{"Open", TypeTrigger::Trigger, 0.5f, 0, -1},
        Case{"Open", TypeTrigger::MinMax, 0.3f, 0.3f, 2}, Case{"Blend", TypeTrigger::Delayed, 0.5f, 0, -1},
        Case{"Step", TypeTrigger::Delayed, 2.5f, 0, -1}, Case{"Lit", TypeTrigger::MinMax, 1, 1, -1}}) {
    // Clears what the previous round set. The third case expects Open to be unset right after
    // Play, although the second case has just set it.
    animator->Rebind();
    AnimationTrigger t = Make(c.parameter, c.kind, c.delay, c.maxDelay);
    t.Play();
    auto happened = [&] {
      const std::string p = c.parameter;
      if (p == "Open") return animator->GetBool("Open");
      if (p == "Blend") return animator->GetFloat("Blend") == c.delay;
      if (p == "Step") return animator->GetInteger("Step") == 2;  // 2.5 rounds half to even
      return animator->GetBool("Lit");
    };
    if (c.framesBefore < 0) {
      EXPECT_TRUE(happened()) << c.parameter;
      continue;
    }
    EXPECT_FALSE(happened());
    Step(c.framesBefore, 0.1f);
    EXPECT_FALSE(happened()) << c.parameter;
    // The two extra frames straddle the due time: a 0.5 s delay is checked at 0.4 s and 0.6 s, a
    // 0.3 s one at 0.2 s and 0.4 s, so rounding in the summed frames cannot decide the result.
    Step(2, 0.1f);
    EXPECT_TRUE(happened()) << c.parameter;
  }
}

TEST_F(AnimationTriggerTest, ReservedNamesSwitchTheObjectWhateverTheType) {
  for (Type type : {Type::Trigger, Type::Float, Type::Bool}) {
    AnimationTrigger off = Make("Disable", TypeTrigger::Trigger, 0);
    off.type = type;
    off.Play();
    EXPECT_FALSE(door->activeSelf());
    // With the component switched off as well, the enabling play has to restore both the object
    // and its animator.
    animator->SetEnabled(false);
    AnimationTrigger on = Make("ENABLE", TypeTrigger::Delayed, 3);
    on.type = type;
    on.Play();
    // Only the Trigger type honours the 3 s delay here, and 31 frames make 3.1 s. For Float and
    // Bool the object must be back without a single frame.
    if (type == Type::Trigger) Step(31, 0.1f);
    EXPECT_TRUE(door->activeSelf());
    EXPECT_TRUE(animator->enabled());
  }
}

TEST_F(AnimationTriggerTest, ForceEnabledAndMissingPiecesDoNothingHarmful) {
  door->SetActive(false);
  AnimationTrigger t = Make("Open", TypeTrigger::Trigger, 0);
  t.forceEnabled = false;
  t.Play();
  EXPECT_FALSE(door->activeSelf());
  EXPECT_FALSE(animator->GetBool("Open"));
  // The same trigger is played again with only this flag changed, so the flag alone decides
  // whether an inactive object is reached.
  t.forceEnabled = true;
  t.Play();
  EXPECT_TRUE(animator->GetBool("Open"));

  AnimationTrigger nothing;
  nothing.trigger = "Open";
  nothing.Play();
  // The casts pick the overload; a bare nullptr would fit both pointer types.
  Oskavel::Tools::GameActions::PlayAnimations(static_cast<engine::GameObject*>(nullptr), "Open");
  Oskavel::Tools::GameActions::PlayAnimations(static_cast<engine::Animator*>(nullptr), "disable");
}

TEST_F(AnimationTriggerTest, APendingDelayOutlivesItsReferenceAndItsObject) {
  {
    auto t = std::make_unique<AnimationTrigger>(Make("Open", TypeTrigger::Delayed, 0.5f));
    t->Play();
  }  // the reference is gone; the wait holds only handles
  world().Destroy(door);
  // One second runs well past the 0.5 s delay, so the wait comes due after both the trigger and
  // the door are gone.
  Step(10, 0.1f);
  EXPECT_FALSE(log.ContainsError(""));
}

TEST_F(AnimationTriggerTest, RandomStartMovesTheStateOrTheDefaultClip) {
  auto* random = door->AddComponent<Oskavel::Tools::RandomStartAnimation>();
  // Read without a step in between, so adding the component to an active object must already have
  // moved the state. The range is a fraction of the 2 s Idle state, that is 0.2 s to 2 s.
  const float t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  EXPECT_GE(t, 0.1f);
  EXPECT_LE(t, 1.0f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  (void)random;

  engine::GameObject* clock = world().CreateGameObject("Clock");
  // Kept inactive while the clip is filled in, because the random start needs the clip's length
  // when the object is activated.
  clock->SetActive(false);
  auto* legacy = clock->AddComponent<engine::Animation>();
  legacy->clip = "Tick";
  legacy->clips = {{.name = "Tick", .length = 4}};
  legacy->playAutomatically = false;
  clock->AddComponent<Oskavel::Tools::RandomStartAnimation>();
  clock->SetActive(true);
  const float time = legacy->defaultState()->time;
  EXPECT_GE(time, 0.0f);
  EXPECT_LE(time, 4.0f);
  EXPECT_GT(time, 0.0f);  // the seeded draw is not exactly 0
}

}  // namespace
