/*
 * Checks the helpers that look up a handle's target or a list element on behalf of a component.
 * Both return null on failure and log once for each field, so a mistake repeated in every frame
 * does not flood the log.
 */
#include "engine/scene/references.hpp"

#include <gtest/gtest.h>

#include "support/world_fixture.hpp"

namespace {

class Lever : public engine::Component {};

class References : public tumbo_test::WorldTest {};

TEST_F(References, MissingTargetsAndBadIndexesLogOncePerField) {
  Lever* lever = world().CreateGameObject("Lever")->AddComponent<Lever>();
  engine::Handle<engine::GameObject> target;
  std::vector<int> steps{1, 2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(engine::Require(*lever, target, "target"), nullptr);
    // The list has 2 entries, so 2 is the first index past its end.
    EXPECT_EQ(engine::At(*lever, steps, 2, "steps"), nullptr);
    EXPECT_EQ(engine::At(*lever, steps, -1, "steps"), nullptr);
  }
  EXPECT_EQ(*engine::At(*lever, steps, 1, "steps"), 2);
  EXPECT_EQ(log.Count("Lever (Component): target is not set"), 1);
  EXPECT_EQ(log.Count("steps[2] is outside the list of 2"), 1);
  // The index -1 failed as well but added no line, since "steps" had already been reported.
  EXPECT_EQ(log.Count("steps["), 1);  // one line per field
  engine::GameObject* other = world().CreateGameObject("Other");
  target = other;
  EXPECT_EQ(engine::Require(*lever, target, "target"), other);
  // The handle itself is not cleared here; it stops resolving once the object is gone.
  world().Destroy(other);
  Step();
  EXPECT_EQ(engine::Require(*lever, target, "target"), nullptr);  // destroyed reads as none
}

}  // namespace
