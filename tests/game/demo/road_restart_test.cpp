// The Road demo's Restart button, wired in the scene file to reload the
// active scene, tapped from a recording after the platform was released.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/app/source_tree.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/recording_input_source.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace {

TEST(RoadRestart, TappingRestartLoadsTheSceneAgain) {
  const std::filesystem::path content = engine::DemoContentDir();
  engine::LogCapture log;
  engine::Screen::SetSize(1280, 720);  // the recording's screen
  {
    engine::World world({.contentRoot = content});
    world.GetSystem<engine::InputSystem>()->SetSource(
        std::make_unique<engine::RecordingInputSource>(content / "recordings" / "road_restart.json"));
    world.scenes().LoadSceneNow("Road");
    int loads = 0;
    world.scenes().sceneLoaded.push_back([&](engine::Scene& scene, engine::LoadSceneMode) {
      EXPECT_EQ(scene.name, "Road");
      ++loads;
    });
    const engine::GameObject* first = engine::GameObject::Find("Platform");
    ASSERT_NE(first, nullptr);
    const int firstId = first->GetInstanceID();
    const engine::Vector3 start = first->transform().position();
    for (int frame = 0; frame < 60; ++frame) world.Frame(1.0f / 60.0f);
    EXPECT_LT(first->transform().position().y, start.y - 0.5f) << "the push button released the platform";
    EXPECT_EQ(loads, 0);
    for (int frame = 60; frame < 90; ++frame) world.Frame(1.0f / 60.0f);
    EXPECT_EQ(loads, 1) << "the Restart tap loaded the scene once";
    const engine::GameObject* again = engine::GameObject::Find("Platform");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetInstanceID(), firstId) << "a new platform";
    EXPECT_NEAR(again->transform().position().y, start.y, 1e-4f) << "back where it starts";
    EXPECT_EQ(log.Count("Press PushButton"), 1) << "the Restart tap reaches no contraption";
    EXPECT_FALSE(log.ContainsError("")) << log.Text();
  }
  engine::Screen::SetSize(800, 600);
}

}  // namespace
