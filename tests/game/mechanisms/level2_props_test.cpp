// The second level's moving props, in the free stretch past its finish:
// they move as the templates do and give the pastry nothing to touch.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/log.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/scene/transform.hpp"
#include "support/demo_run.hpp"

namespace {

// Steps the demo's second level and compares two moving props with values worked out from the
// world's clock and from the distance between their parts. Named throws when an object is missing,
// so a renamed prop ends the test with its name. The props' place and lack of colliders are
// checked first, then both are followed for 240 steps.
engine::GameObject& Named(engine::World& world, const std::string& name) {
  for (engine::GameObject* o : world.AllObjects()) {
    if (o->name == name) return *o;
  }
  throw std::runtime_error("no object " + name);
}

TEST(Level2Props, ThePendulumAndTheRopeMoveOffThePastrysPath) {
  engine::LogCapture log;
  tumbo_test::DemoRun run("Level2", "level2_end.json");
  engine::World& world = run.world();
  engine::GameObject& pendulum = Named(world, "Swinging Pendulum");
  engine::GameObject& rope = Named(world, "Rocking Rope");
  for (engine::GameObject* prop : {&pendulum, &rope}) {
    EXPECT_TRUE(prop->GetComponentsInChildren<engine::Collider>(true).empty()) << prop->name;
    EXPECT_GT(prop->transform().position().x, Named(world, "Finish Wall").transform().position().x)
        << prop->name;
  }
  engine::Transform& strand = Named(world, "Strand").transform();
  engine::Transform& weight = Named(world, "Weight").transform();
  float shortest = 1e9f;
  float longest = 0;
  for (int i = 0; i < 240; ++i) {
    run.Step(1);
    const float angle = 40 * std::sin(2 * world.clock().time());
    // A quaternion and its negative are the same rotation, hence the absolute value. The bound
    // allows a difference of about 0.16 degrees.
    ASSERT_GT(std::abs(glm::dot(pendulum.transform().rotation(), engine::Euler(0, 0, angle))), 1 - 1e-6f)
        << i;
    const float length = engine::Distance(strand.position(), weight.position());
    // The strand's y scale must follow the distance to the weight at every step.
    ASSERT_NEAR(strand.localScale().y, length, 1e-4f) << i;
    shortest = std::min(shortest, length);
    longest = std::max(longest, length);
  }
  EXPECT_GT(longest - shortest, 1) << "the rope stretches and shrinks";
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

}  // namespace
