// The Road demo's Restart button, wired in the scene file to load the scene
// again behind the curtain, tapped from a recording after the platform was
// released.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/scene/scene_manager.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "support/demo_run.hpp"
#include "toolkit/flow/transition.hpp"

namespace {

// Steps one run through spans of 60, 30 and 180 frames and checks after each: the platform has
// dropped, then the curtain is at work with nothing loaded yet, then the scene has loaded exactly
// once. The platform's id and start position are saved before the first step, because the reload
// replaces the object they are compared with.
TEST(RoadRestart, TappingRestartLoadsTheSceneAgain) {
  engine::LogCapture log;
  {
    tumbo_test::DemoRun run("Road", "road_restart.json");
    int loads = 0;
    // Added after the run has loaded the scene, so that first load is not counted and one call
    // means one reload.
    run.world().scenes().sceneLoaded.push_back([&](engine::Scene& scene, engine::LoadSceneMode) {
      EXPECT_EQ(scene.name, "Road");
      ++loads;
    });
    const engine::GameObject* first = engine::GameObject::Find("Platform");
    ASSERT_NE(first, nullptr);
    const int firstId = first->GetInstanceID();
    const engine::Vector3 start = first->transform().position();
    run.Step(60);
    EXPECT_LT(first->transform().position().y, start.y - 0.5f) << "the push button released the platform";
    EXPECT_EQ(loads, 0);
    run.Step(30);
    EXPECT_EQ(loads, 0) << "the curtain closes first";
    ASSERT_NE(Oskavel::Tools::Transition::Instance(), nullptr);
    EXPECT_TRUE(Oskavel::Tools::Transition::Instance()->loading());
    run.Step(180);
    EXPECT_EQ(loads, 1) << "the Restart tap loaded the scene once, behind the curtain";
    EXPECT_FALSE(Oskavel::Tools::Transition::Instance()->loading()) << "and the curtain opened again";
    // Looked up afresh, since the old pointer belongs to the replaced scene; only the saved id and
    // position are used from here.
    const engine::GameObject* again = engine::GameObject::Find("Platform");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetInstanceID(), firstId) << "a new platform";
    EXPECT_NEAR(again->transform().position().y, start.y, 1e-4f) << "back where it starts";
    EXPECT_EQ(log.Count("Press PushButton"), 1) << "the Restart tap reaches no contraption";
    EXPECT_FALSE(log.ContainsError("")) << log.Text();
  }
}

}  // namespace
