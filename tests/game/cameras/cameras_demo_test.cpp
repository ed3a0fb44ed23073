// The Cameras demo scene played headless: the pastry rolls down a slope; the
// level camera picks it up, widens its view, closes in, and a sign keeps
// facing it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/app/source_tree.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/transform.hpp"
#include "game/cameras/camera_follow.hpp"

namespace {

using Oskavel::TumboKruffel::CameraFollow;

TEST(CamerasDemo, TheCameraPicksThePastryUpWidensAndClosesIn) {
  engine::LogCapture log;
  engine::Screen::SetSize(1280, 720);
  {
    engine::World world({.contentRoot = engine::DemoContentDir()});
    world.scenes().LoadSceneNow("Cameras");
    const engine::Transform& pastry = engine::GameObject::Find("Pastry")->transform();
    const engine::Transform& sign = engine::GameObject::Find("Sign")->transform();
    CameraFollow* follow = CameraFollow::Instance();
    ASSERT_NE(follow->main(), nullptr);
    float widest = 0;
    for (int frame = 0; frame < 420; ++frame) {
      world.Frame(1.0f / 60.0f);
      if (frame == 30) EXPECT_EQ(follow->target.Get(), &pastry) << "picked up at the start";
      widest = std::max(widest, follow->main()->orthographicSize);
    }
    // The size area goes from 3 to 5 in one second, the zoom from 5 to 2 in
    // half a second; each may stop one frame's progress short.
    EXPECT_NEAR(widest, 5, 2.0f / 60 + 1e-3f);
    EXPECT_GE(follow->main()->orthographicSize, 2);
    EXPECT_LE(follow->main()->orthographicSize, 2 + 0.1f + 1e-3f);
    EXPECT_LT(std::fabs(follow->transform().position().x - pastry.position().x), 1.5f)
        << "the camera follows";
    const engine::Vector3 toCamera = engine::Normalized(follow->transform().position() - sign.position());
    EXPECT_GT(glm::dot(sign.forward(), toCamera), 0.999f) << "the sign faces the camera";
    EXPECT_FALSE(log.ContainsError("")) << log.Text();
  }
  engine::Screen::SetSize(800, 600);
}

}  // namespace
