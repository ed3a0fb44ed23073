// The demo templates of the moving props, as a level uses them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/app/source_tree.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/transform.hpp"
#include "game/mechanisms/fake_rope.hpp"
#include "game/mechanisms/pendulum.hpp"
#include "game/mechanisms/squash_and_stretch.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::Vector3;

// The constructor does the whole setup, so each test starts with the scene loaded but no frame run
// yet. The demo content is copied into the test's own folder, and the tests depend on the values
// in those templates.
class PropTemplates : public tumbo_test::WorldTest {
 protected:
  PropTemplates() {
    const std::filesystem::path demo = engine::DemoContentDir();
    // The copy has to come before the scene is loaded, because its objects are built from
    // templates looked up by name.
    for (const char* folder : {"templates", "materials", "shaders"}) {
      std::filesystem::copy(demo / folder, content.path() / folder, std::filesystem::copy_options::recursive);
    }
    content.Write("scenes/Props.json", R"({"objects": [
      {"name": "Ground", "template": "GroundBlock", "position": [0, -0.5, 0], "scale": [16, 1, 4]},
      {"name": "Pendulum", "template": "Pendulum", "position": [-4, 4.5, 0]},
      {"name": "Rope", "template": "Rope", "position": [1, 1, 0]},
      {"name": "Ball", "template": "SquashBall", "position": [4.5, 3, 0]}]})");
    world().scenes().LoadSceneNow("Props");
  }
  static engine::Transform& Named(const char* name) { return engine::GameObject::Find(name)->transform(); }
};

TEST_F(PropTemplates, ThePendulumSwingsAndTheRopeReachesItsRockingWeight) {
  engine::Transform& pendulum = Named("Pendulum");
  // Strand and Weight are not among the scene's four objects; they come out of the templates, so
  // renaming them there breaks this lookup.
  engine::Transform& strand = Named("Strand");
  engine::Transform& weight = Named("Weight");
  float shortest = 1e9f;
  float longest = 0;
  for (int i = 0; i < 300; ++i) {
    Step();
    // The swing of 40 degrees at speed 2 has to match the Pendulum template.
    const float angle = 40 * std::sin(2 * world().clock().time());
    ASSERT_GT(std::abs(glm::dot(pendulum.rotation(), engine::Euler(0, 0, angle))), 1 - 1e-6f) << i;
    const float length = engine::Distance(strand.position(), weight.position());
    // Both ends are read after the same Step, so the strand must have used this frame's weight
    // position. One unit of y scale stands for one unit of length.
    ASSERT_NEAR(strand.localScale().y, length, 1e-4f) << i;
    shortest = std::min(shortest, length);
    longest = std::max(longest, length);
  }
  // A weight that never moved would satisfy the length check in each frame, so the spread proves
  // that there was something to follow.
  EXPECT_GT(longest - shortest, 1) << "the rope stretches and shrinks";
}

TEST_F(PropTemplates, TheBallKeepsBouncingSquashedOnTheGroundAndStretchedInTheAir) {
  SquashAndStretch& ball = *engine::GameObject::Find("Ball")->GetComponent<SquashAndStretch>();
  int landings = 0;
  bool wasSquashed = false;
  float lowestSquash = 0;
  float highest = 0;
  for (int i = 0; i < 360; ++i) {
    Step();
    const bool squashed = ball._squash > 0.05f;
    // A landing is counted on the frame the squash first rises above 0.05, so a ball pressed flat
    // for several frames counts once, and small ripples of the spring around 0 do not count.
    landings += squashed && !wasSquashed ? 1 : 0;
    wasSquashed = squashed;
    lowestSquash = std::min(lowestSquash, ball._squash);
    // The height is taken from the last two seconds or so only. Earlier frames include the drop
    // from y = 3, which would pass the check even if the ball then lay still.
    if (i > 240) highest = std::max(highest, ball.transform().position().y);
  }
  EXPECT_GE(landings, 3);
  EXPECT_LT(lowestSquash, -0.1f) << "stretched by its speed";
  EXPECT_GT(highest, 2) << "still bouncing high";
}

}  // namespace
