// The first demo scene replayed from its recording: holding the hold button
// lights its lamp (bright, raised and larger), releasing it dims the lamp
// back to its resting pose, each through a short blend.

#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/animator.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "support/demo_run.hpp"

namespace {

TEST(RoadLamp, TheHoldButtonLightsTheLampAndTheReleaseDimsIt) {
  engine::LogCapture log;
  {
    tumbo_test::DemoRun run("Road", "road_tap.json");
    engine::GameObject* lamp = engine::GameObject::Find("Lamp");
    ASSERT_NE(lamp, nullptr);
    const auto* animator = lamp->GetComponent<engine::Animator>();
    const auto* renderer = lamp->GetComponent<engine::Renderer>();
    auto colour = [&] {
      engine::MaterialPropertyBlock block;
      renderer->GetPropertyBlock(block);
      return block.GetColor("_Color");
    };

    // The recording holds the button from frame 30 to frame 45.
    struct Check {
      int frame;
      const char* state;
      float red, y, scaleLow, scaleHigh;
    };
    bool blended = false;
    int frame = 0;
    for (const Check& c : {Check{29, "Idle", 0.4f, -1, 1, 1}, Check{44, "Lit", 1, -0.6f, 1.3f, 1.4f},
                           Check{120, "Idle", 0.4f, -1, 1, 1}}) {
      for (; frame < c.frame; ++frame) {
        run.Step(1);
        blended = blended || animator->IsInTransition(0);
      }
      SCOPED_TRACE(c.frame);
      EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(c.state));
      EXPECT_FALSE(animator->IsInTransition(0));
      EXPECT_NEAR(colour().r, c.red, 1e-4f);
      EXPECT_NEAR(lamp->transform().localPosition().y, c.y, 1e-4f);
      const float scale = lamp->transform().localScale().x;
      EXPECT_GE(scale, c.scaleLow - 1e-4f);
      EXPECT_LE(scale, c.scaleHigh + 1e-4f);
      EXPECT_FLOAT_EQ(lamp->transform().localPosition().x, 4) << "what the clips leave alone stays";
    }
    EXPECT_TRUE(blended) << "the lamp blends between its poses";
    EXPECT_FALSE(log.ContainsError("")) << log.Text();
  }
}

}  // namespace
