// Level3's cloud ride follows its saved node path there and back, carried as
// a kinematic body, and stays off the pastry's way: the level's recording
// still reaches the finish.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/demo/demo_path_mover.hpp"
#include "support/demo_run.hpp"
#include "support/expect_near.hpp"

namespace {

using Oskavel::TumboKruffel::DemoPathMover;

TEST(GamePathPlatform, TheCloudRideGoesAlongItsPathAndBack) {
  engine::LogCapture log;
  tumbo_test::DemoRun run("Level3", "level3_end.json");
  engine::GameObject* ride = engine::GameObject::Find("Cloud Ride");
  ASSERT_NE(ride, nullptr);
  auto* mover = ride->GetComponent<DemoPathMover>();
  ASSERT_NE(mover, nullptr);
  const engine::Transform& anchor = mover->anchor->transform();
  auto& curve = mover->path->path;

  float highest = -1e9f;
  float farthest = -1e9f;
  bool cameBack = false;
  float last = 0;
  // 5 s each way at 50 steps a second: 1000 frames see the end and the way back.
  for (int frame = 0; frame < 1000; ++frame) {
    run.Step(1);
    const engine::Vector3 at = ride->transform().position();
    tumbo_test::ExpectNear(at, curve.EvalWorld(anchor, mover->progress()), "frame " + std::to_string(frame));
    highest = std::max(highest, at.y);
    farthest = std::max(farthest, at.x);
    if (mover->progress() < last) cameBack = true;
    last = mover->progress();
  }
  EXPECT_NEAR(farthest, anchor.position().x + 8, 1e-3f) << "it reaches the path's last node";
  EXPECT_GT(highest, anchor.position().y + 0.5f) << "it rises over the middle node";
  EXPECT_TRUE(cameBack);
  run.Step(1100);
  EXPECT_TRUE(log.Contains("Enter waypoint Finish"));
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

}  // namespace
