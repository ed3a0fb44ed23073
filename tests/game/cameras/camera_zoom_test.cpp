/*
 * Sends a tagged body into a series of zooms that share one main camera and checks the
 * orthographic size they leave behind. OnTriggerEnter is called directly, so no physics contact is
 * needed; the steps in between advance the coroutine that each entry starts. A later entry takes
 * the camera over from a zoom that is still running. Without a main camera the coroutine must
 * still come to an end.
 */
#include "game/cameras/camera_zoom.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/physics/physics_components.hpp"
#include "engine/render/camera.hpp"
#include "support/world_fixture.hpp"

namespace {

constexpr float kDt = 0.1f;

struct ZoomSetting {
  float Zoom2;
  float duration;
};

// Entries must be in rising order of frame and stay within 30, because the test's frame counter
// runs forward and is not reset between them.
struct ZoomCase {
  const char* name;
  std::vector<ZoomSetting> zooms;
  /// (zoom, frame): the body enters that zoom after that many frames.
  std::vector<std::pair<int, int>> entries;
  const char* tag;
  // A range, because a zoom may end one frame short of its size: from 3 to 6 in 1 s is 0.3 a
  // frame, so anything from 5.7 to 6 passes.
  float lo, hi;  // the main camera's size after 30 frames of 0.1 s
};

class Zooms : public tumbo_test::WorldTest, public testing::WithParamInterface<ZoomCase> {};

TEST_P(Zooms, TheLastEnteredDrivesTheMainCameraToItsSize) {
  const ZoomCase& c = GetParam();
  engine::GameObject* eye = world().CreateGameObject("Main Camera");
  eye->tag = "MainCamera";
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 3;
  engine::GameObject* body = world().CreateGameObject("Pastry");
  body->tag = c.tag;
  auto* collider = body->AddComponent<engine::SphereCollider>();
  std::vector<CameraZoom*> zooms;
  for (const ZoomSetting& s : c.zooms) {
    auto* zoom = world().CreateGameObject("Zoom")->AddComponent<CameraZoom>();
    zoom->Zoom2 = s.Zoom2;
    zoom->duration = s.duration;
    zooms.push_back(zoom);
  }
  int frame = 0;
  for (const auto& [zoom, at] : c.entries) {
    for (; frame < at; ++frame) Step(1, kDt);
    zooms[static_cast<size_t>(zoom)]->OnTriggerEnter(*collider);
  }
  for (; frame < 30; ++frame) Step(1, kDt);
  EXPECT_GE(camera->orthographicSize, c.lo - 1e-4f);
  EXPECT_LE(camera->orthographicSize, c.hi + 1e-4f);
  for (CameraZoom* zoom : zooms) EXPECT_FALSE(zoom->_coroutine.IsRunning()) << "every zoom ended";
}

// In TheStoppedZoomStaysStopped the second zoom is done after 0.2 s, well before the first one's
// second is over. A first zoom still running would then pull the size back towards 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, Zooms,
    testing::Values(
        ZoomCase{"OneZoomEndsWithinAFrameOfItsSize", {{6, 1}}, {{0, 0}}, "base", 6 - 3 * kDt, 6},
        // The first steps at 3, 3.3, 3.6; the second starts from 3.6 and alone reaches 1.
        ZoomCase{"TheLastEnteredWins", {{6, 1}, {1, 1}}, {{0, 0}, {1, 3}}, "base", 1, 1 + 2.6f * kDt},
        ZoomCase{"TheStoppedZoomStaysStopped", {{6, 1}, {1, 0.2f}}, {{0, 0}, {1, 3}}, "base", 1, 1},
        ZoomCase{"ZeroDurationSetsTheSizeAtItsFirstStep", {{6, 0}}, {{0, 0}}, "base", 6, 6},
        ZoomCase{"OtherTagsDoNothing", {{6, 1}}, {{0, 0}}, "deadzone", 3, 3}),
    [](const testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

TEST(ZoomWithoutCamera, StepsChangeNothingAndEnd) {
  tumbo_test::TempDir dir;
  // The directory is declared before the world, so it is destroyed after it and outlives its use
  // as content root.
  engine::World world({.contentRoot = dir.path()});
  engine::GameObject* body = world.CreateGameObject("Pastry");
  body->tag = "base";
  auto* zoom = world.CreateGameObject("Zoom")->AddComponent<CameraZoom>();
  zoom->Zoom2 = 6;
  zoom->OnTriggerEnter(*body->AddComponent<engine::SphereCollider>());
  for (int i = 0; i < 15; ++i) world.Frame(kDt);
  EXPECT_FALSE(zoom->_coroutine.IsRunning());
}

}  // namespace
