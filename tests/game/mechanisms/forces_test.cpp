/*
 * Checks the volumes and colliders that push, brake, pull, hold or release the pastry, by
 * measuring its velocity, colliders or parent after a known number of steps. Most tests load one
 * mechanism in the air at (-8, 3, 10), set the pastry floating there without gravity and step
 * until a journal on the volume reports its entry. The measured change then comes from the
 * mechanism, not from falling. Load first, then call Float, since it changes the loaded pastry's
 * body.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animator.hpp"
#include "engine/scene/operations.hpp"
#include "game/mechanisms/areas.hpp"
#include "game/mechanisms/flip_area.hpp"
#include "game/mechanisms/gravity_attraction.hpp"
#include "game/mechanisms/impulses.hpp"
#include "game/mechanisms/mechanisms_fixture.hpp"
#include "game/mechanisms/sticky_collider.hpp"
#include "game/pastry/base.hpp"
#include "game/pastry/change_parent_area.hpp"

namespace {

using engine::Vector3;
using namespace Oskavel::TumboKruffel;
using tumbo_test::Item;
using Strings = std::vector<std::string>;

std::string Vec(Vector3 v) {
  return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

/// A trigger volume of `size` at (-8, 3, 10) in the air, with `components`.
std::string Volume(const std::string& components, const char* size = "[2, 2, 3]") {
  // The components text follows the collider after a comma, so it must hold at least one JSON
  // object. With the default size the box spans x from -9 to -7.
  return Item(
      "Volume", "[-8, 3, 10]",
      std::string(R"({"type": "BoxCollider", "isTrigger": true, "size": )") + size + "}, " + components);
}

class Forces : public tumbo_test::MechanismLevel {
 protected:
  /// The pastry floating (no gravity) at `position` with `velocity`.
  void Float(Vector3 position, Vector3 velocity = {0, 0, 0}) {
    // Without gravity, a pastry left alone keeps its velocity, so the tests can compare velocities
    // directly.
    body->useGravity = false;
    Place(position);
    body->SetVelocity(velocity);
  }
  /// Steps 1/50 s frames until the pastry is in "Volume" (the journal there
  /// saw it enter), at most ten.
  void StepUntilInside() {
    // Needs a VolumeJournal on "Volume"; tests that use this helper include one in their
    // components.
    auto& journal = Get<tumbo_test::VolumeJournal>("Volume");
    // Stops on the step that records the entry, so the caller sees the state right after it,
    // before further stay forces build up.
    for (int i = 0; i < 10 && journal.entries.empty(); ++i) Step(1, 0.02f);
    ASSERT_FALSE(journal.entries.empty()) << "the pastry entered";
  }
};

TEST_F(Forces, AFlipTriggersByThePastrysUpDirectionAndBrakesItWhileItStays) {
  struct Case {
    const char* name;
    Vector3 euler;
    const char* trigger;
  };
  // What counts is whether the pastry's up direction points above the horizontal: at 80 degrees
  // its height is cos 80, about 0.17, so it is still up. A half turn about x gives -1.
  for (const Case& c : {Case{"upright", {0, 0, 0}, "Flip360"}, Case{"tilted but up", {0, 0, 80}, "Flip360"},
                        Case{"upside down", {180, 0, 0}, "Flip180"}}) {
    Restart();
    // A pullForce of 0 lets the flip switch the attraction on without disturbing the velocities
    // measured below.
    LoadWith(Volume(R"({"type": "Tests.VolumeJournal"}, {"type": "Animator"},
                       {"type": "Flip_Area", "animator": "Volume", "trigger180": "Flip180",
                        "trigger360": "Flip360", "gravityComponent": "Pull"})") +
             Item("Pull", "[-8, 3, 10]", R"({"type": "GravityAttraction", "pullForce": 0})"));
    auto& flip = Get<Flip_Area>("Volume");
    auto& pull = Get<GravityAttraction>("Pull");
    EXPECT_FALSE(pull._activated) << c.name << ": off until a flip";
    pastry->transform().SetRotation(engine::Euler(c.euler));
    Float({-8.5f, 3, 10}, {2, 0, 0});
    body->SetAngularVelocity({0, 0, 2});
    StepUntilInside();
    EXPECT_TRUE(pull._activated) << c.name;
    EXPECT_EQ(flip.rb.Get(), body) << c.name;
    const auto& parameters = Get<engine::Animator>("Volume").parameters();
    // One entry, so the other trigger was not set as well.
    ASSERT_EQ(parameters.size(), 1u) << c.name;
    EXPECT_EQ(parameters[0].name, c.trigger) << c.name;
    const Vector3 v0 = body->velocity();
    const Vector3 w0 = body->angularVelocity();
    Step(1, 0.02f);
    // Ratios are used because the speed at entry is not known exactly: one step keeps 85 percent
    // of both linear and angular velocity.
    EXPECT_NEAR(body->velocity().x / v0.x, 0.85f, 0.01f) << c.name;
    EXPECT_NEAR(body->angularVelocity().z / w0.z, 0.85f, 0.01f) << c.name;
    // Ends the flip by hand: the body is let go and the attraction switched off, so the next step
    // must leave the velocity alone even though the pastry is still near the volume.
    flip.FlipEnd();
    EXPECT_EQ(flip.rb.Get(), nullptr) << c.name;
    EXPECT_FALSE(pull._activated) << c.name;
    const Vector3 v1 = body->velocity();
    Step(1, 0.02f);
    EXPECT_NEAR(body->velocity().x, v1.x, 1e-3f) << c.name << ": no braking after the flip";
  }
}

TEST_F(Forces, GravityAttractionPullsThePastryTowardsItsCentre) {
  struct Case {
    const char* name;
    Vector3 offset;
    bool activated;
    Vector3 expected;  // velocity after five steps
  };
  // 50 × 0.02 = 1 N on 1 kg: 0.02 m/s per step.
  for (const Case& c :
       {Case{"beside", {1, 0, 0}, true, {-0.1f, 0, 0}}, Case{"above", {0, 1.5f, 0}, true, {0, -0.1f, 0}},
        Case{"on the centre", {0, 0, 0}, true, {0, 0, 0}},
        Case{"outside the radius", {2.6f, 0, 0}, true, {0, 0, 0}},
        Case{"deactivated", {1, 0, 0}, false, {0, 0, 0}}}) {
    Restart();
    LoadWith(
        Item("Pull", "[-8, 3, 10]", R"({"type": "GravityAttraction", "pullRadius": 2, "pullForce": 50})"));
    auto& pull = Get<GravityAttraction>("Pull");
    const engine::OperationInfo* op = engine::FindOperation(pull, c.activated ? "Activate" : "Deactivate");
    ASSERT_NE(op, nullptr);
    op->Invoke(pull);
    Float(Vector3{-8, 3, 10} + c.offset);
    Step(5, 0.02f);
    const Vector3 v = body->velocity();
    // On the centre the direction has zero length, and normalising it by division would give NaN,
    // which would spread to the pastry's position.
    EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z)) << c.name;
    EXPECT_NEAR(engine::Distance(v, c.expected), 0, 0.01f) << c.name;
  }
}

TEST_F(Forces, OneShotPushesOnEntry) {
  struct Case {
    const char* name;
    std::string components;
    Vector3 start;
    Vector3 expected;
    const char* logged;  // nullptr: nothing
  };
  // ForceDirection points up on purpose: the expected push is (0, 0, 3), the slider's own forward
  // times Strength, so the field has no effect on the result.
  const char* slider = R"({"type": "Oskavel.TumboKruffel.Slider_impulse", "Strength": 3,
                           "ForceDirection": [0, 1, 0]})";
  // At x = -7.2 the pastry is 0.8 right of the centre, yet it gets the full 5 along x, so distance
  // does not scale an impulse. The pendulum's direction is not normalised: (0, 1, 2) × 2 = (0, 2,
  // 4).
  for (const Case& c : {
           Case{"impulse away from the centre",
                R"({"type": "Impulse", "strength": 5, "isTrigger": true})",
                {-7.2f, 3, 10},
                {5, 0, 0},
                nullptr},
           Case{"impulse on the centre: no direction",
                R"({"type": "Impulse", "strength": 5, "isTrigger": true})",
                {-8, 3, 10},
                {0, 0, 0},
                nullptr},
           Case{"impulse without isTrigger",
                R"({"type": "Impulse", "strength": 5, "isCollider": true})",
                {-7.2f, 3, 10},
                {0, 0, 0},
                nullptr},
           Case{"pendulum",
                R"({"type": "PendulumImpulse", "ForceDirection": [0, 1, 2], "Strength": 2})",
                {-7.2f, 3, 10},
                {0, 2, 4},
                nullptr},
           Case{"slider along its forward", slider, {-7.2f, 3, 10}, {0, 0, 3}, "(0.0, 0.0, 1.0)"},
       }) {
    Restart();
    LoadWith(Volume(R"({"type": "Tests.VolumeJournal"}, )" + c.components));
    Float(c.start);
    StepUntilInside();
    EXPECT_NEAR(engine::Distance(body->velocity(), c.expected), 0, 0.01f) << c.name;
    // Cases with a null text skip the log check.
    if (c.logged) EXPECT_EQ(log.Count(c.logged), 1) << c.name << log.Text();
  }
}

TEST_F(Forces, TheSliderLogsItsForwardForAnyColliderAndPushesOnlyThePastry) {
  LoadWith(
      Item("Slider", "[-8, 3, 10]",
           R"({"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 3]},
                   {"type": "Slider_impulse", "Strength": 3})",
           R"(, "rotation": [0, 90, 0])") +
      Item("Crate", "[-8, 8, 10]", R"({"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"})"));
  auto* crate = Get<engine::Rigidbody>("Crate").gameObject().GetComponent<engine::Rigidbody>();
  // The crate is loaded five units above the slider and moved in afterwards, so that it enters the
  // volume as the pastry does.
  crate->SetPosition({-8, 3, 10});
  Float({-7.5f, 3, 10});
  Step(5, 0.02f);
  // A turn of 90 degrees about y points forward along x. The line appears twice, once for the
  // crate and once for the pastry, while the push goes to the pastry alone.
  EXPECT_EQ(log.Count("(1.0, 0.0, 0.0)"), 2) << log.Text();
  EXPECT_NEAR(engine::Distance(crate->velocity(), {0, 0, 0}), 0, 0.5f) << "not the pastry: not pushed";
  EXPECT_NEAR(body->velocity().x, 3, 0.5f);
}

TEST_F(Forces, AnImpulseHitPushesAlongTheOppositeOfTheContactNormal) {
  struct Case {
    const char* name;
    bool isCollider;
    bool isTrigger;
    float minVx, maxVx;  // after the hit
  };
  // The pastry comes from the left at speed 3 and meets the bumper's face at x = -8.5, so being
  // thrown back means a negative x velocity. Setting both flags must still give one push of 5, not
  // two; with neither, the hit merely stops it.
  for (const Case& c :
       {Case{"isCollider", true, false, -5.5f, -4.5f}, Case{"both flags", true, true, -5.5f, -4.5f},
        Case{"neither", false, false, -0.5f, 0.5f}}) {
    Restart();
    LoadWith(Item("Bumper", "[-8, 3, 10]",
                  R"({"type": "BoxCollider", "size": [1, 3, 3]},
                     {"type": "Impulse", "strength": 5, "isCollider": )" +
                      std::string(c.isCollider ? "true" : "false") + R"(, "isTrigger": )" +
                      (c.isTrigger ? "true" : "false") + "}"));
    Float({-10, 3, 10}, {3, 0, 0});
    Run(0.6f);
    EXPECT_GE(body->velocity().x, c.minVx) << c.name;
    EXPECT_LE(body->velocity().x, c.maxVx) << c.name;
  }
}

TEST_F(Forces, WindPushesWithAnUnnormalisedForceWhileThePastryStays) {
  // The volume is 20 high, so the pastry stays in the wind while it is blown upwards.
  LoadWith(Volume(
      R"({"type": "Tests.VolumeJournal"}, {"type": "WindArea", "Strength": 3, "WindDirection": [0, 2, 0]})",
      "[4, 20, 3]"));
  Float({-8, 3, 10});
  StepUntilInside();
  Step(1, 0.02f);  // the first stay's force acts in the next step
  // Measured from here, so that the steps needed to enter do not count.
  const float before = body->velocity().y;
  Step(5, 0.02f);
  // Strength 3 times the direction's length 2 is 6 N, or 0.6 m/s after five steps. A normalised
  // direction would give half of that.
  EXPECT_NEAR(body->velocity().y - before, 5 * 6 * 0.02f, 0.01f) << "6 N on 1 kg for five steps";
  EXPECT_NEAR(body->velocity().x, 0, 1e-4f);
}

TEST_F(Forces, AngularDragAreaSetsOrKeepsTheDrag) {
  struct Case {
    const char* setting;
    float expected;
  };
  for (const Case& c : {Case{"True", 100}, Case{"False", 0.05f}, Case{"Unchange", 7}}) {
    Restart();
    LoadWith(Volume(
        std::string(R"({"type": "Tests.VolumeJournal"}, {"type": "AngularDrag_Area", "forceAngular": ")") +
        c.setting + R"("})"));
    // A value that neither "True" nor "False" produces, so "Unchange" can be told apart from both.
    body->angularDrag = 7;
    Float({-8, 3, 10});
    StepUntilInside();
    EXPECT_FLOAT_EQ(body->angularDrag, c.expected) << c.setting;
  }
}

TEST_F(Forces, SwitchBaseColliderAreaChoosesThePastrysCollider) {
  struct Case {
    const char* use;
    bool sphere;
  };
  for (const Case& c : {Case{"SphereCollider", true}, Case{"meshCollider", false}}) {
    Restart();
    LoadWith(Volume(
        std::string(
            R"({"type": "Tests.VolumeJournal"}, {"type": "SwitchBaseCollider_Area", "colliderToUse": ")") +
        c.use + R"("})"));
    // The mesh case starts with the sphere in use, so the area has to make a change for the check
    // to pass.
    if (!c.sphere) pastry->SetColliderSphere();
    Float({-8, 3, 10});
    StepUntilInside();
    EXPECT_EQ(pastry->sphereCollider->enabled(), c.sphere) << c.use;
    EXPECT_EQ(pastry->meshCollider->enabled(), !c.sphere) << c.use;
  }
}

TEST_F(Forces, AJumpAreaMakesTheCarrierLetGo) {
  // The text is appended to the level's object list, hence the leading comma. The jump volume
  // spans x from 32.25 to 32.75, ahead of the pastry placed at 30.
  LoadWith(R"(, {"name": "Jump", "position": [32.5, 0.5, 0],
                 "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.5, 2, 3]},
                                {"type": "Jump_Area"}]})");
  Place({30, 0.5f, 0});
  Step(3, 0.02f);
  // Being carried and kinematic is the precondition: without it, the checks after the run would
  // pass with nothing released.
  ASSERT_NE(pastry->_parent_Area.Get(), nullptr) << "carried";
  ASSERT_TRUE(body->isKinematic);
  Run(3);
  // Letting go takes three changes together: the parent area is cleared, the transform is
  // unparented and the body is dynamic again. A body left kinematic would not fall.
  EXPECT_EQ(pastry->_parent_Area.Get(), nullptr);
  EXPECT_EQ(pastry->transform().parent(), nullptr);
  EXPECT_FALSE(body->isKinematic);
  EXPECT_LT(pastry->transform().position().y, 0.5f) << "falls off";
}

TEST_F(Forces, AStickyColliderHoldsThePastryAtTheOffsetRecordedLastBeforeSticky) {
  LoadWith(Item("Platform", "[-8, 0.75, 10]",
                R"({"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [3, 0.5, 3]},
                   {"type": "StickyCollider"}, {"type": "Tests.Mover"}, {"type": "Tests.VolumeJournal"})"));
  auto& sticky = Get<StickyCollider>("Platform");
  // The platform's top is at 0.75 + 0.25 = 1, so the pastry is set down just above it and half a
  // unit off centre, then settles during the run.
  Place({-7.5f, 1.6f, 10});
  Run(0.5f);
  ASSERT_EQ(sticky._target.Get(), &pastry->transform()) << "resting on it";
  const Vector3 offset = pastry->transform().position() - sticky.transform().position();
  // While not yet sticky, the component keeps recording the offset; Sticky then holds the pastry
  // at the last one recorded.
  EXPECT_NEAR(engine::Distance(sticky._lastOffset, offset), 0, 0.01f);
  const engine::OperationInfo* op = engine::FindOperation(sticky, "Sticky");
  ASSERT_NE(op, nullptr);
  op->Invoke(sticky);
  // Set after Sticky, so the whole move happens with the pastry held. At speed 6, 25 steps of 0.02
  // s cover 3 units, from -8 to about -5.
  Get<tumbo_test::Mover>("Platform").velocity = {6, 0, 0};
  for (int frame = 0; frame < 25; ++frame) {
    Step(1, 0.02f);
    EXPECT_NEAR(
        engine::Distance(pastry->transform().position() - sticky.transform().position(), sticky._lastOffset),
        0, 0.02f)
        << frame;
  }
  EXPECT_GT(sticky.transform().position().x, -5.5f) << "the platform moved";
  // Clears the flag and the target together, so the pastry has to be picked up again before it can
  // be held.
  sticky.UnSticky();
  EXPECT_FALSE(sticky.isSticky);
  EXPECT_EQ(sticky._target.Get(), nullptr);
}

}  // namespace
