// FaceCam and FollowStaticAngle: objects that keep facing the main camera or
// keep their starting angle under a moving parent.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/camera.hpp"
#include "engine/scene/transform.hpp"
#include "game/cameras/face_cam.hpp"
#include "game/cameras/follow_static_angle.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::Vector3;
using Oskavel::TumboKruffel::FaceCam;

// Compares each component with a tolerance, since the vectors come out of rotation arithmetic and
// are rarely exact.
void ExpectNear(Vector3 got, Vector3 want, const std::string& why) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << why;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << why;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << why;
}

struct FaceCase {
  const char* name;
  bool camera;
  Vector3 object;
  Vector3 forward;  // the object's forward after a frame
};

class Facing : public tumbo_test::WorldTest, public testing::WithParamInterface<FaceCase> {};

// The camera is placed 10 units behind the origin, and one step must be enough for the sign to
// turn. The expected forward is the unit vector from the sign to the camera.
TEST_P(Facing, ForwardPointsAtTheMainCameraWithoutRoll) {
  const FaceCase& c = GetParam();
  if (c.camera) {
    engine::GameObject* eye = world().CreateGameObject("Main Camera");
    eye->tag = "MainCamera";
    eye->transform().SetPosition({0, 0, -10});
    eye->AddComponent<engine::Camera>();
  }
  engine::GameObject* sign = world().CreateGameObject("Sign");
  sign->transform().SetPosition(c.object);
  sign->AddComponent<FaceCam>();
  Step();
  const engine::Transform& t = sign->transform();
  ExpectNear(t.forward(), c.forward, c.name);
  EXPECT_NEAR(t.right().y, 0, 1e-4f) << "world up kept up: no roll";
  // Rules out a sign hanging upside down, which a level right vector alone would allow. The small
  // negative tolerance is for Below, where forward points straight up and the up vector lies flat
  // with y at 0.
  EXPECT_GE(t.up().y, -1e-4f);
}

// Diagonal: from (4, 0, -6) to the camera at (0, 0, -10) is (-4, 0, -4), which normalizes to
// -0.7071 in x and z. AtTheCamera has no direction to look in and NoCamera nothing to look at;
// both keep the unrotated forward, +Z.
INSTANTIATE_TEST_SUITE_P(
    Cases, Facing,
    testing::Values(FaceCase{"InFront", true, {0, 0, 0}, {0, 0, -1}},
                    FaceCase{"Beside", true, {3, 0, -10}, {-1, 0, 0}},
                    FaceCase{"Diagonal", true, {4, 0, -6}, {-0.7071068f, 0, -0.7071068f}},
                    FaceCase{"Below", true, {0, -10, -10}, {0, 1, 0}},
                    FaceCase{"AtTheCamera", true, {0, 0, -10}, {0, 0, 1}},
                    FaceCase{"NoCamera", false, {0, 0, 0}, {0, 0, 1}}),
    [](const testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });

class StaticAngle : public tumbo_test::WorldTest {};

TEST_F(StaticAngle, KeepsItsStartingAngleAndOffsetWhateverTheParentDoes) {
  engine::GameObject* cart = world().CreateGameObject("Cart");
  cart->transform().SetPositionAndRotation({1, 2, 3}, engine::Euler(0, 90, 0));
  cart->transform().SetLocalScale({2, 2, 2});
  engine::GameObject* label = world().CreateGameObject("Label");
  // With false the label keeps its local values, so it takes on the parent's yaw of 90, which is
  // the starting angle expected below.
  label->transform().SetParent(&cart->transform(), false);
  label->transform().SetLocalPosition({1, 0, 0});
  auto* keep = label->AddComponent<FollowStaticAngle>();
  Step();
  ExpectNear(keep->offset, {1, 0, 0}, "the local position at start");
  const engine::Quaternion start = engine::Euler(0, 90, 0);
  EXPECT_NEAR(engine::Angle(keep->angle, start), 0, 1e-3f);
  // Parenting alone would turn and scale the local (1, 0, 0) into 2 units along z. The component
  // adds the offset in world axes instead: (1, 2, 3) + (1, 0, 0).
  ExpectNear(label->transform().position(), {2, 2, 3}, "parent + offset, rotation and scale ignored");
  // Rotation, scale and position change together, yet only the position may show: (5, 0, 0) + (1,
  // 0, 0) is (6, 0, 0).
  cart->transform().SetPositionAndRotation({5, 0, 0}, engine::Euler(30, 200, 10));
  cart->transform().SetLocalScale({3, 1, 1});
  Step();
  ExpectNear(label->transform().position(), {6, 0, 0}, "follows the parent's position");
  EXPECT_NEAR(engine::Angle(label->transform().rotation(), start), 0, 1e-3f) << "keeps its world rotation";
}

// Without a parent there is no position to add the offset to, so the start is held. Three steps
// are played so that an offset added again in each frame would show as drift.
TEST_F(StaticAngle, WithoutAParentStaysWhereItStarted) {
  engine::GameObject* label = world().CreateGameObject("Label");
  label->transform().SetPositionAndRotation({4, 5, 6}, engine::Euler(10, 0, 0));
  label->AddComponent<FollowStaticAngle>();
  Step(3);
  ExpectNear(label->transform().position(), {4, 5, 6}, "the starting position");
  EXPECT_NEAR(engine::Angle(label->transform().rotation(), engine::Euler(10, 0, 0)), 0, 1e-3f);
}

}  // namespace
