/*
 * Checks that the animator waits last as long as the current state of the chosen layer, and that a
 * predicate can cut them short. Each test starts a routine on the fixture's animator and counts
 * quarter-second frames until it ends.
 */
#include "toolkit/core/extensions_animator.hpp"

#include <gtest/gtest.h>

#include "engine/content/resources.hpp"
#include "support/world_fixture.hpp"

namespace {

using Oskavel::Tools::Extensions::Extensions_Animator;

class AnimatorWait : public tumbo_test::WorldTest {
 public:
  AnimatorWait() {
    content.Write("resources/Blink.json", R"({"type": "AnimatorController",
        "layers": [{"states": [{"name": "Idle", "length": 1, "loop": true}]},
                   {"states": [{"name": "Long", "length": 3}]}]})");
    engine::GameObject* o = world().CreateGameObject("Lamp");
    // Kept inactive until the controller is set, so the animator wakes with it.
    o->SetActive(false);
    animator = o->AddComponent<engine::Animator>();
    animator->controller = engine::Resources::Load<engine::AnimatorController>("Blink");
    o->SetActive(true);
  }
  /// Frames of 0.25 s until the routine ended; -1 when it runs past 40.
  int FramesUntilEnd(engine::Routine routine) {
    engine::RoutineHandle h = animator->StartCoroutine(std::move(routine));
    for (int frames = 0; frames <= 40; ++frames) {
      // Tested before the first step, so a routine that ends when started counts as 0 frames.
      if (!h.IsRunning()) return frames;
      Step(1, 0.25f);
    }
    return -1;
  }
  engine::Animator* animator = nullptr;
};

TEST_F(AnimatorWait, WaitsTheCurrentStateLengthOfTheLayer) {
  EXPECT_EQ(FramesUntilEnd(Extensions_Animator::WaitAnimationEnd(animator)), 4);
  EXPECT_EQ(FramesUntilEnd(Extensions_Animator::WaitAnimationEnd(animator, 1)), 12);
  EXPECT_EQ(FramesUntilEnd(Extensions_Animator::WaitAnimationEnd(nullptr)), 0)
      << "a missing animator ends at once";
}

TEST_F(AnimatorWait, APredicateEndsTheWaitEarly) {
  int calls = 0;
  // The third call is the first to return true: one at the start, then one in each of two frames.
  EXPECT_EQ(FramesUntilEnd(Extensions_Animator::WaitUntilOrAnimationEnd(
                animator, [&calls] { return ++calls > 2; }, 1)),
            2)
      << "tested at once and then once per frame";
  // Two frames (0.5 s) have already passed, yet the wait takes the full 1 s, not the rest of the
  // loop.
  EXPECT_EQ(FramesUntilEnd(Extensions_Animator::WaitUntilOrAnimationEnd(animator, [] { return false; })), 4);
  EXPECT_EQ(FramesUntilEnd(Extensions_Animator::WaitUntilOrAnimationEnd(animator, nullptr, 1)), 12);
}

}  // namespace
