// The demo scene played from its recording, as `tumbo` plays it headless.

#include "engine/app/source_tree.hpp"
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/animation/animator.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/recording_input_source.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace {

TEST(RoadDemo, TheTapReleasesThePlatformAndTheHoldButtonPressesAndReleases) {
  const std::filesystem::path content = engine::DemoContentDir();
  engine::LogCapture log;
  // The screen size is static and outlives the world, so it is set before the world is built and
  // changed again after the block has destroyed it.
  engine::Screen::SetSize(1280, 720);
  {
    engine::World world({.contentRoot = content});
    // The source is in place before the first frame, so the recording drives the run from its
    // start.
    world.GetSystem<engine::InputSystem>()->SetSource(
        std::make_unique<engine::RecordingInputSource>(content / "recordings" / "road_tap.json"));
    world.scenes().LoadSceneNow("Road");
    engine::GameObject* platform = engine::GameObject::Find("Platform");
    ASSERT_NE(platform, nullptr);
    // Copied before the frames run, because the fall is measured against it.
    const engine::Vector3 start = platform->transform().position();
    // 120 frames of 1/60 s play two seconds, which must cover the tap, the fall and the hold with
    // its release.
    for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60.0f);
    // More than one unit is required, so a platform that only settles a little does not pass.
    EXPECT_LT(platform->transform().position().y, start.y - 1) << "the platform fell";
    EXPECT_TRUE(log.Contains("Press PushButton")) << log.Text();
    EXPECT_TRUE(log.Contains("Press HoldButton"));
    EXPECT_TRUE(log.Contains("Release HoldButton"));
    EXPECT_FALSE(log.ContainsError("")) << log.Text();
    const auto* lamp = engine::GameObject::Find("Lamp")->GetComponent<engine::Animator>();
    EXPECT_TRUE(lamp->GetCurrentAnimatorStateInfo(0).IsName("Idle"))
        << "lit at the press, dim after the release";
    EXPECT_FALSE(lamp->GetBool("Dim")) << "consumed by the transition back";
  }
  engine::Screen::SetSize(800, 600);
}

}  // namespace
