/*
 * Drives a follow camera frame by frame and compares its position and size with values computed
 * from the same formula. The fixture puts the camera and a "pastry" at the origin, and a test sets
 * the target, rate and offset before stepping with a chosen frame time. A size transition moves
 * the same camera, so several tests check which of the two is in charge. The last ones cover the
 * requests to a slot machine and the singleton.
 */
#include "game/cameras/camera_follow.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/component_type.hpp"
#include "game/decoration/slot_machine.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::AnimationCurve;
using engine::Vector3;
using Oskavel::TumboKruffel::CameraFollow;
using Oskavel::TumboKruffel::SlotMachine;

// Global so that tests can read it without the component; the fixture resets it to keep tests
// independent.
int gReleases = 0;

/// Counts the follow camera's requests to hand it back.
class FakeSlot : public SlotMachine {
 public:
  void ReleaseBase() override { ++gReleases; }
};
TUMBO_COMPONENT(FakeSlot, "Tests.FakeSlot");

class FollowTest : public tumbo_test::WorldTest {
 protected:
  // The follow starts without a target, so a test that needs one must set it.
  FollowTest() {
    gReleases = 0;
    engine::GameObject* eye = world().CreateGameObject("Level Camera");
    camera = eye->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 3;
    follow = eye->AddComponent<CameraFollow>();
    pastry = &world().CreateGameObject("Pastry")->transform();
  }

  [[nodiscard]] Vector3 at() const { return follow->transform().position(); }

  engine::Camera* camera = nullptr;
  CameraFollow* follow = nullptr;
  engine::Transform* pastry = nullptr;
};

void ExpectNear(Vector3 got, Vector3 want, const std::string& why) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << why;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << why;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << why;
}

struct FollowCase {
  const char* name;
  bool hasTarget;
  float smoothSpeed;
  float dt;
  Vector3 offset;
  Vector3 after;  // camera position after one frame, from the origin
};

class Follow : public FollowTest, public testing::WithParamInterface<FollowCase> {};

// The factor is rate * dt, limited to 1. PartWay: 6 * 0.05 = 0.3 of the way from the origin to
// (10, 4, -10) gives (3, 1.2, -3). With rate 100 the factor would be 5; the clamp stops the camera
// from overshooting.
TEST_P(Follow, MovesByRateTimesFrameTimeTowardsTargetPlusOffset) {
  const FollowCase& c = GetParam();
  pastry->SetPosition({10, 4, 0});
  if (c.hasTarget) follow->target = pastry;
  follow->smoothSpeed = c.smoothSpeed;
  follow->offset = c.offset;
  Step(1, c.dt);
  ExpectNear(at(), c.after, c.name);
  EXPECT_EQ(follow->main(), camera);
  ExpectNear(follow->cameraOffset(), c.offset, "cameraOffset reads offset");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Follow,
    testing::Values(FollowCase{"PartWay", true, 6, 0.05f, {0, 0, -10}, {3, 1.2f, -3}},
                    FollowCase{"FactorClampedToOne", true, 100, 0.05f, {0, 1, -10}, {10, 5, -10}},
                    FollowCase{"ZeroRateStays", true, 0, 0.05f, {0, 0, -10}, {0, 0, 0}},
                    FollowCase{"NoTargetStays", false, 6, 0.05f, {0, 0, -10}, {0, 0, 0}}),
    [](const testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

TEST_F(FollowTest, ADestroyedTargetReadsNone) {
  follow->target = pastry;
  follow->smoothSpeed = 100;
  engine::Destroy(&pastry->gameObject());
  // The object goes at the end of a frame, so the second frame is the first to run without it.
  Step(2, 0.05f);
  // The reference must read as empty rather than point at the destroyed transform.
  EXPECT_FALSE(follow->target);
  ExpectNear(at(), {0, 0, 0}, "the camera stays where it was");
}

struct TransitionCase {
  const char* name;
  AnimationCurve curve;
  float time;
  // An upper bound only: the loop also ends once the summed time passes the transition's time.
  int frames;  // frames of 0.1 s checked one by one
};

class SizeTransition : public FollowTest, public testing::WithParamInterface<TransitionCase> {};

TEST_P(SizeTransition, FollowsTheCurveAndStopsWithinOneFrameOfItsEnd) {
  const TransitionCase& c = GetParam();
  constexpr float dt = 0.1f;
  const Vector3 goal{10, 4, -10};
  follow->target = pastry;
  follow->offset = {0, 0, -10};
  pastry->SetPosition({10, 4, 0});
  Step(1, dt);  // the frame time the call reads
  // The follow may already have moved the camera during that step, so the slide is measured from
  // here and not from the origin.
  const Vector3 start = at();
  follow->CameraSizeTransition(6, c.curve, c.time);
  float t = 0;
  // Frame 0 is checked before any step, which shows that the call itself applies the curve's
  // start. For the linear curve over 1 s, frame 5 is at t = 0.5 and size 3 + 3 * 0.5 = 4.5.
  for (int frame = 0; frame < c.frames && t <= c.time; ++frame) {
    const float k = c.curve.Evaluate(t / c.time);
    EXPECT_NEAR(camera->orthographicSize, 3 + 3 * k, 1e-4f) << "frame " << frame;
    ExpectNear(at(), start + (goal - start) * k, "the camera slides along the same curve");
    EXPECT_TRUE(follow->transitioning());
    // Time is summed in floats and may land just above or below the end, which decides whether the
    // last sample is applied.
    t += dt;
    Step(1, dt);
  }
  Step(1, dt);
  EXPECT_FALSE(follow->transitioning());
  EXPECT_LE(camera->orthographicSize, 6 + 1e-4f);
  // For the linear curve over 1 s the lowest size allowed is 6 - 3 * 0.1 / 1 = 5.7; over half a
  // second it is 5.4.
  EXPECT_GE(camera->orthographicSize, 6 - 3 * dt / c.time - 1e-4f) << "short by one frame's progress at most";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SizeTransition,
    testing::Values(TransitionCase{"Linear", AnimationCurve::Linear(0, 0, 1, 1), 1, 20},
                    TransitionCase{"EaseInOut", AnimationCurve::EaseInOut(0, 0, 1, 1), 1, 20},
                    TransitionCase{"HalfSecond", AnimationCurve::Linear(0, 0, 1, 1), 0.5f, 20}),
    [](const testing::TestParamInfo<TransitionCase>& info) { return std::string(info.param.name); });

struct InstantCase {
  const char* name;
  float time;
  float size;  // right after the call
  Vector3 position;
};

class InstantTransition : public FollowTest, public testing::WithParamInterface<InstantCase> {};

// No frame is stepped here, so whatever changes must change inside the call. Zero time jumps to
// the end size and to target plus offset; a negative time leaves both as they were.
TEST_P(InstantTransition, EndsWithinTheCall) {
  const InstantCase& c = GetParam();
  follow->target = pastry;
  follow->offset = {0, 0, -10};
  pastry->SetPosition({2, 1, 0});
  follow->CameraSizeTransition(6, AnimationCurve::Linear(0, 0, 1, 1), c.time);
  EXPECT_FLOAT_EQ(camera->orthographicSize, c.size);
  ExpectNear(at(), c.position, c.name);
  EXPECT_FALSE(follow->transitioning());
}

INSTANTIATE_TEST_SUITE_P(Cases, InstantTransition,
                         testing::Values(InstantCase{"ZeroTimeAppliesTheEnd", 0, 6, {2, 1, -10}},
                                         InstantCase{"NegativeTimeChangesNothing", -1, 3, {0, 0, 0}}),
                         [](const testing::TestParamInfo<InstantCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(FollowTest, ACallMidwayRestartsFromTheCurrentSize) {
  constexpr float dt = 0.1f;
  Step(1, dt);
  follow->CameraSizeTransition(6, AnimationCurve::Linear(0, 0, 1, 1), 1);
  // Five frames of 0.1 s are half of the transition: 3 + 3 * 0.5 = 4.5.
  Step(5, dt);
  const float midway = camera->orthographicSize;
  EXPECT_NEAR(midway, 4.5f, 1e-4f);
  follow->CameraSizeTransition(2, AnimationCurve::Linear(0, 0, 1, 1), 1);
  EXPECT_FLOAT_EQ(camera->orthographicSize, midway) << "the new transition starts where the old one was";
  Step(5, dt);
  // Halfway from 4.5 to 2 is 3.25. If the first transition were still running it would pull the
  // size back towards 6.
  EXPECT_NEAR(camera->orthographicSize, midway + (2 - midway) * 0.5f, 1e-4f) << "only the new one drives";
}

TEST_F(FollowTest, TheFollowWaitsForTheTransitionThenResumes) {
  constexpr float dt = 0.1f;
  follow->smoothSpeed = 5;
  pastry->SetPosition({10, 0, 0});
  Step(1, dt);
  follow->CameraSizeTransition(6, AnimationCurve::Constant(0, 1, 0), 1);  // holds size and position
  // The transition lasts 1 s: these five frames and the next three reach 0.8 s, so it still runs
  // when the target is set. The four after that pass its end.
  Step(5, dt);
  follow->target = pastry;
  Step(3, dt);
  ExpectNear(at(), {0, 0, 0}, "no follow while the transition runs");
  Step(4, dt);
  EXPECT_FALSE(follow->transitioning());
  // Only the direction is checked, because the number of follow frames depends on the frame in
  // which the transition ended.
  EXPECT_GT(at().x, 0) << "the follow is back";
}

TEST_F(FollowTest, AnAnchoredCameraAsksTheSlotMachineEachFrameItHasATarget) {
  auto* slot = world().CreateGameObject("Slot")->AddComponent<FakeSlot>();
  follow->AnchoredToSlot(slot);
  Step(2);
  EXPECT_EQ(gReleases, 0) << "no target, no request";
  follow->target = pastry;
  Step(2);
  // Two frames with a target make two requests: one per frame, not one per anchoring.
  EXPECT_EQ(gReleases, 2);
  follow->ReleasedFromSlot();
  Step(2);
  EXPECT_EQ(gReleases, 2);
}

TEST_F(FollowTest, IsTheSceneSingleton) { EXPECT_EQ(CameraFollow::Instance(), follow); }

}  // namespace
