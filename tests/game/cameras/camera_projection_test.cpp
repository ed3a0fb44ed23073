// The projection camera and the size at which a size area's hotspots span
// the view.

#include "game/cameras/camera_projection.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/screen.hpp"
#include "engine/scene/transform.hpp"
#include "game/cameras/camera_follow.hpp"
#include "game/cameras/camera_size_area.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::Vector3;
using Oskavel::TumboKruffel::CameraFollow;
using Oskavel::TumboKruffel::CameraFollow_Area;
using Oskavel::TumboKruffel::CameraProjection;
using Oskavel::TumboKruffel::CameraSize_Area;

// The level camera and its follow component sit on one object, placed before either is added.
// Tests change the roll through level and rely on follow for the offset that is added to a fixed
// point.
class ProjectionTest : public tumbo_test::WorldTest {
 protected:
  ProjectionTest() {
    // The screen size is static state shared by the whole test program, so the destructor sets 800
    // x 600 again for the tests that run afterwards.
    engine::Screen::SetSize(1280, 720);
    engine::GameObject* eye = world().CreateGameObject("Level Camera");
    eye->transform().SetPosition({1, 2, -10});
    level = eye->AddComponent<engine::Camera>();
    level->orthographic = true;
    level->orthographicSize = 4;
    follow = eye->AddComponent<CameraFollow>();
    follow->offset = {0, 0, -10};
  }
  ~ProjectionTest() override { engine::Screen::SetSize(800, 600); }

  engine::Camera* level = nullptr;
  CameraFollow* follow = nullptr;
};

TEST_F(ProjectionTest, CopiesTheFollowCameraAndStaysHidden) {
  // Turned before the projection camera is asked for, so the copy has a rotation to take over and
  // not just the identity.
  level->transform().SetRotation(engine::Euler(0, 0, 30));
  engine::Camera* eye = CameraProjection::Instance()->ProjectionCamera();
  ASSERT_NE(eye, nullptr);
  EXPECT_FALSE(eye->enabled());
  EXPECT_TRUE(eye->orthographic);
  EXPECT_FLOAT_EQ(eye->orthographicSize, 4);
  EXPECT_EQ(eye->transform().position(), (Vector3{1, 2, -10}));
  EXPECT_NEAR(engine::Angle(eye->transform().rotation(), engine::Euler(0, 0, 30)), 0, 1e-3f);
  EXPECT_EQ(engine::Camera::main(), level) << "the hidden camera is never the main one";
}

TEST_F(ProjectionTest, ItsEndTakesItsObject) {
  CameraProjection* projection = CameraProjection::Instance();
  // A handle can be asked after the object's end whether it still exists; a plain pointer would
  // dangle by then.
  engine::Handle<engine::GameObject> object = &projection->gameObject();
  engine::Destroy(projection);
  Step();
  EXPECT_FALSE(object);
}

struct FitCase {
  const char* name;
  float roll;  // of the level camera, degrees
  Vector3 hotspot1, hotspot2;
  float size;
};

class Fitting : public ProjectionTest, public testing::WithParamInterface<FitCase> {};

// An orthographic size is half the height of the view, so the expected result is half the distance
// between the hotspots, measured along the camera's up direction. Hotspots at y -2 and 3 are 5
// apart and give 2.5.
TEST_P(Fitting, HotspotsSpanTheFullHeight) {
  const FitCase& c = GetParam();
  level->transform().SetRotation(engine::Euler(0, 0, c.roll));
  engine::GameObject* areaObject = world().CreateGameObject("Area");
  // The area stands away from the fixed point so that the last expectation can tell them apart:
  // (18, 0, 0) plus the offset (0, 0, -10) is (18, 0, -10), with nothing of the area's own (20, 3,
  // 0) in it.
  areaObject->transform().SetPosition({20, 3, 0});
  engine::GameObject* fixed = world().CreateGameObject("Fixed");
  fixed->transform().SetPosition({18, 0, 0});
  auto* area = areaObject->AddComponent<CameraFollow_Area>();
  area->positionWhenFollowDisable = &fixed->transform();
  auto* size = areaObject->AddComponent<CameraSize_Area>();
  EXPECT_EQ(size->area.Get(), area) << "the area on the same object";
  size->hotspot1 = c.hotspot1;
  size->hotspot2 = c.hotspot2;
  EXPECT_NEAR(size->GetCameraSize(), c.size, 1e-3f);
  EXPECT_EQ(CameraProjection::Instance()->transform().position(), (Vector3{18, 0, -10}))
      << "the fixed point + the follow offset";
}

// OnlyHeightCounts has hotspots 16 apart in x but 2 in y, which gives 1. With a roll of 90 degrees
// the camera's up lies along the world x axis, so the 8 units in x count, giving 4, and the 1 unit
// in y does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fitting,
    testing::Values(FitCase{"Vertical", 0, {0, -2, 0}, {0, 3, 0}, 2.5f},
                    FitCase{"OnlyHeightCounts", 0, {-9, 1, 0}, {7, -1, 0}, 1},
                    FitCase{"DepthIgnored", 0, {0, -1, 5}, {0, 1, -2}, 1},
                    FitCase{"RolledCameraMeasuresAlongItsUp", 90, {-4, 0, 0}, {4, 1, 0}, 4}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST_F(ProjectionTest, WithoutAFixedPointTheSizeIsZero) {
  engine::GameObject* areaObject = world().CreateGameObject("Area");
  auto* size = areaObject->AddComponent<CameraSize_Area>();
  size->hotspot2 = {0, 4, 0};
  // The size component was added first, so there is no area on the object for it to find yet. The
  // area added next is therefore assigned by hand.
  EXPECT_EQ(size->GetCameraSize(), 0) << "no area";
  size->area = areaObject->AddComponent<CameraFollow_Area>();
  EXPECT_EQ(size->GetCameraSize(), 0) << "an area without positionWhenFollowDisable";
}

}  // namespace
