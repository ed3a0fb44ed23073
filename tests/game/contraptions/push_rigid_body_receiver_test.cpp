/*
 * Notifies a receiver that changes a rigid body, then compares the body's kinematic flag, gravity
 * flag and constraints with the expected ones. Each setting has three values, and Unchange leaves
 * the body as it was, so a case holds the settings, the body's start and its end. A separate test
 * covers a receiver without a body.
 */
#include "game/contraptions/push_rigid_body_receiver.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/world_fixture.hpp"

namespace {

using engine::RigidbodyConstraints;
using Oskavel::TumboKruffel::EnumToBoolean;
using Oskavel::TumboKruffel::PushRigidBody_Receiver;
constexpr auto U = EnumToBoolean::Unchange;
constexpr auto T = EnumToBoolean::True;
constexpr auto F = EnumToBoolean::False;

// The members follow the steps of the test: the receiver's settings, the body before the
// notification, the body after it. The cases fill them by position, so a new member has to fit
// that order.
struct BodyCase {
  const char* name;
  EnumToBoolean isKinematic, useGravity, x, y, z;
  bool startKinematic, startGravity;
  RigidbodyConstraints start;
  bool kinematic, gravity;
  RigidbodyConstraints constraints;
};

class RigidBodyReceiver : public tumbo_test::WorldTest, public testing::WithParamInterface<BodyCase> {};

TEST_P(RigidBodyReceiver, AppliesEachSettingAndLeavesTheRest) {
  const BodyCase& c = GetParam();
  engine::GameObject* o = world().CreateGameObject("Platform");
  auto* body = o->AddComponent<engine::Rigidbody>();
  body->isKinematic = c.startKinematic;
  body->useGravity = c.startGravity;
  body->constraints = c.start;
  auto* receiver = o->AddComponent<PushRigidBody_Receiver>();
  receiver->rigidbody = body;
  receiver->isKinematic = c.isKinematic;
  receiver->useGravity = c.useGravity;
  receiver->FreezeRotationX = c.x;
  receiver->FreezeRotationY = c.y;
  receiver->FreezeRotationZ = c.z;
  receiver->OnNotify();
  EXPECT_EQ(body->isKinematic, c.kinematic);
  EXPECT_EQ(body->useGravity, c.gravity);
  EXPECT_EQ(body->constraints, c.constraints);
}

// A constraint is set or cleared, not toggled: True on a set FreezeRotationX keeps it, and False
// on a clear one leaves None. Clearing X and Y from FreezeAll leaves FreezePosition and
// FreezeRotationZ, so the other bits stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, RigidBodyReceiver,
    testing::Values(
        BodyCase{"ReleasesAKinematicPlatform", F, T, U, U, U, true, false,
                 RigidbodyConstraints::FreezePositionZ, false, true, RigidbodyConstraints::FreezePositionZ},
        BodyCase{"UnchangeLeavesAll", U, U, U, U, U, true, true, RigidbodyConstraints::FreezeRotationY, true,
                 true, RigidbodyConstraints::FreezeRotationY},
        BodyCase{"FreezeKeepsASetConstraint", U, U, T, U, U, false, true,
                 RigidbodyConstraints::FreezeRotationX, false, true, RigidbodyConstraints::FreezeRotationX},
        BodyCase{"UnfreezeOfAClearConstraint", U, U, F, U, U, false, true, RigidbodyConstraints::None, false,
                 true, RigidbodyConstraints::None},
        BodyCase{"FreezesYAndZLikeX", T, F, U, T, T, false, true, RigidbodyConstraints::FreezePositionX, true,
                 false,
                 RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY |
                     RigidbodyConstraints::FreezeRotationZ},
        BodyCase{"UnfreezesOnlyItsAxes", U, U, F, F, U, false, true, RigidbodyConstraints::FreezeAll, false,
                 true, RigidbodyConstraints::FreezePosition | RigidbodyConstraints::FreezeRotationZ}),
    [](const testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

TEST(RigidBodyReceiverWithoutBody, DoesNothingAndSaysSoOnce) {
  // These three are destroyed in reverse order, so the world goes before the log capture and
  // before the directory it was given.
  tumbo_test::TempDir dir;
  engine::LogCapture log;
  engine::World world({.contentRoot = dir.path()});
  auto* receiver = world.CreateGameObject("Loose")->AddComponent<PushRigidBody_Receiver>();
  // One setting asks for a change, so both notifications would need the body, yet the message may
  // come only once.
  receiver->isKinematic = F;
  receiver->OnNotify();
  receiver->OnNotify();
  EXPECT_EQ(log.Count("rigidbody is not set"), 1) << log.Text();
}

}  // namespace
