/*
 * Checks physics as game objects see it: components and transforms go in, and call-backs, moved
 * transforms and query results come out. The fixture builds objects in a world and advances it in
 * fixed steps, while listener components count what reaches them. Tests change fields, transforms
 * or the active state between steps and expect the change to count at the next one. Tests that
 * loop over several cases call Restart and build their objects again, so no pointer is carried
 * from one case to the next. The last test covers the 2D queries.
 */
#include "engine/physics/physics_world.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/physics.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::Vector3;

/// Counts the physics call-backs its object receives.
class Listener : public engine::Component {
 public:
  // The counters run on from the component's creation and are not reset, so a test that looks at a
  // later stretch saves the value first and compares with it.
  int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
  int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
  // Written by trigger enter, trigger exit and collision enter, so it holds the most recent of
  // these three. The stay call-backs leave it alone, or they would overwrite the name at each
  // step.
  std::string lastOther;
  Vector3 lastNormal{0, 0, 0};
  static void Describe(engine::Fields<Listener>&) {}
  void OnTriggerEnter(engine::Collider& other) override { ++triggerEnter, lastOther = other.name(); }
  void OnTriggerStay(engine::Collider&) override { ++triggerStay; }
  void OnTriggerExit(engine::Collider& other) override { ++triggerExit, lastOther = other.name(); }
  void OnCollisionEnter(const engine::Collision& c) override {
    ++collisionEnter;
    lastOther = c.gameObject ? c.gameObject->name : "";
    // An enter without contact points keeps the normal of the one before.
    if (!c.contacts.empty()) lastNormal = c.contacts[0].normal;
  }
  void OnCollisionStay(const engine::Collision&) override { ++collisionStay; }
  void OnCollisionExit(const engine::Collision&) override { ++collisionExit; }
};
TUMBO_COMPONENT(Listener, "Tests.PhysicsListener");

/// Hears exits only through its base.
class ExitCounter : public engine::Component {
 public:
  int exits = 0;
  void OnTriggerExit(engine::Collider&) override { ++exits; }
};
// Overrides nothing itself. If the engine looked for call-backs in the registered class alone,
// without its bases, OnTriggerExit would be missed.
class InheritedListener : public ExitCounter {
 public:
  static void Describe(engine::Fields<InheritedListener>&) {}
};
TUMBO_COMPONENT(InheritedListener, "Tests.InheritedPhysicsListener");

class PhysicsWorldTest : public tumbo_test::WorldTest {
 protected:
  // Makes an object with a collider and no Rigidbody, so it is static until a test adds one. Size
  // is the full edge length, as in the scene's definitions.
  engine::GameObject* Box(const char* name, Vector3 position, Vector3 size, bool trigger = false) {
    engine::GameObject* o = world().CreateGameObject(name);
    o->transform().SetPosition(position);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
  }
  // The collider keeps its default radius, so the tests that start a ball at y = 0.5 on a floor
  // with its top at 0 count on a radius of 0.5.
  engine::GameObject* Ball(const char* name, Vector3 position, Vector3 velocity) {
    engine::GameObject* o = world().CreateGameObject(name);
    o->transform().SetPosition(position);
    o->AddComponent<engine::SphereCollider>();
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->SetVelocity(velocity);
    return o;
  }
  // Fixed steps of 0.02 s, so Steps(50) is one second of simulation.
  void Steps(int fixedSteps) { Step(fixedSteps, 0.02f); }
};

// The ball starts without spin, so friction may first turn its slide into rolling. A solid ball
// keeps 5/7 of its speed in that, about 2.9 m/s, which still takes it nearly 7 m in 2.4 s, past
// the volume that ends at x = 3.5.
TEST_F(PhysicsWorldTest, BallRollingThroughAVolumeNotifiesBothSidesOnce) {
  Box("floor", {0, -0.5f, 0}, {40, 1, 4});
  engine::GameObject* volume = Box("volume", {3, 1, 0}, {1, 2, 2}, true);
  engine::GameObject* ball = Ball("ball", {0, 0.5f, 0}, {4, 0, 0});
  auto* inVolume = volume->AddComponent<Listener>();
  auto* onBall = ball->AddComponent<Listener>();
  Steps(120);
  EXPECT_GT(ball->transform().position().x, 5.0f) << "the transform follows the body";
  for (Listener* l : {inVolume, onBall}) {
    EXPECT_EQ(l->triggerEnter, 1);
    EXPECT_EQ(l->triggerExit, 1);
    EXPECT_GT(l->triggerStay, 5);
  }
  EXPECT_EQ(inVolume->lastOther, "ball");
  // The floor's enter came first and was overwritten when the ball met the volume.
  EXPECT_EQ(onBall->lastOther, "volume");
  EXPECT_EQ(onBall->collisionEnter, 1) << "the floor";
  // The scene reports this contact's normal as -1, from the ball towards the floor. The listener
  // gets it turned to point at its own object, so the sign differs from the one in the scene's
  // tests.
  EXPECT_NEAR(onBall->lastNormal.y, 1.0f, 1e-3f) << "the normal points from the floor towards the ball";
  EXPECT_GT(onBall->collisionStay, 100);
}

// Takes the ball out of the volume in four ways, without moving it. The volume must hear exactly
// one exit and no second enter for each.
TEST_F(PhysicsWorldTest, ColliderDisabledOrDestroyedInsideAVolumeExits) {
  enum class How { DisableCollider, DeactivateObject, DestroyObject, DestroyCollider };
  for (How how : {How::DisableCollider, How::DeactivateObject, How::DestroyObject, How::DestroyCollider}) {
    Restart();
    engine::GameObject* volume = Box("volume", {0, 0, 0}, {4, 4, 4}, true);
    engine::GameObject* ball = Ball("ball", {0, 0, 0}, {0, 0, 0});
    // Without gravity the ball stays in the centre, so nothing but the chosen action can end the
    // overlap.
    ball->GetComponent<engine::Rigidbody>()->useGravity = false;
    auto* inVolume = volume->AddComponent<Listener>();
    Steps(3);
    ASSERT_EQ(inVolume->triggerEnter, 1);
    // Fetched before the switch, while ball and collider both still exist; after it, neither
    // pointer is used again.
    auto* collider = ball->GetComponent<engine::SphereCollider>();
    switch (how) {
      case How::DisableCollider:
        collider->SetEnabled(false);
        break;
      case How::DeactivateObject:
        ball->SetActive(false);
        break;
      case How::DestroyObject:
        world().Destroy(ball);
        break;
      case How::DestroyCollider:
        world().Destroy(collider);
        break;
    }
    Steps(3);
    EXPECT_EQ(inVolume->triggerExit, 1) << static_cast<int>(how);
    // The name has to be readable in the exit call-back even when the ball or its collider has
    // been destroyed.
    EXPECT_EQ(inVolume->lastOther, "ball") << static_cast<int>(how);
    EXPECT_EQ(inVolume->triggerEnter, 1) << static_cast<int>(how);
  }
}

TEST_F(PhysicsWorldTest, ACallBackInheritedFromABaseIsCalled) {
  engine::GameObject* volume = Box("volume", {0, 0, 0}, {4, 4, 4}, true);
  auto* listener = volume->AddComponent<InheritedListener>();
  engine::GameObject* ball = Ball("ball", {0, 0, 0}, {0, 0, 0});
  ball->GetComponent<engine::Rigidbody>()->useGravity = false;
  Steps(2);
  // Deactivating the ball inside the volume ends the overlap, which produces the one exit that the
  // base class counts.
  ball->SetActive(false);
  Steps(2);
  EXPECT_EQ(listener->exits, 1);
}

// The child has a collider but no Rigidbody, so its collider belongs to the body of its parent.
// One overlap is then told to two objects, the child and the body's object, once to each.
TEST_F(PhysicsWorldTest, ChildColliderNotifiesTheBodyObjectToo) {
  Box("volume", {0, 0, 0}, {4, 4, 4}, true);
  engine::GameObject* body = world().CreateGameObject("body");
  body->AddComponent<engine::Rigidbody>()->useGravity = false;
  auto* onBody = body->AddComponent<Listener>();
  engine::GameObject* child = world().CreateGameObject("child");
  child->transform().SetParent(&body->transform());
  child->AddComponent<engine::SphereCollider>();
  auto* onChild = child->AddComponent<Listener>();
  Steps(2);
  EXPECT_EQ(onChild->triggerEnter, 1);
  EXPECT_EQ(onBody->triggerEnter, 1);
  EXPECT_EQ(child->GetComponent<engine::SphereCollider>()->attachedRigidbody(),
            body->GetComponent<engine::Rigidbody>());
}

// Moves the platform through its transform alone. Its top is at 0.1 and the crate's half height is
// 0.5, so the crate rests at 0.6 and has to end at 1.6 after a rise of 1 m.
TEST_F(PhysicsWorldTest, KinematicPlatformFollowsItsTransformAndCarries) {
  engine::GameObject* platform = Box("platform", {0, 0, 0}, {4, 0.2f, 4});
  platform->AddComponent<engine::Rigidbody>()->isKinematic = true;
  engine::GameObject* crate = Box("crate", {0, 0.6f, 0}, {1, 1, 1});
  crate->AddComponent<engine::Rigidbody>();
  Steps(20);
  for (int i = 1; i <= 50; ++i) {
    // One small move before each step: 0.02 m in 0.02 s makes the platform rise at 1 m/s, a speed
    // at which the crate can stay on it.
    platform->transform().SetPosition({0, i * 0.02f, 0});
    Steps(1);
  }
  EXPECT_NEAR(platform->GetComponent<engine::Rigidbody>()->position().y, 1.0f, 1e-4f);
  EXPECT_NEAR(crate->transform().position().y, 1.6f, 0.05f);
}

// Runs one scenario with MovePosition and with a plain transform change, and expects the same
// numbers from both. Three kinematic bodies work in separate places, so they do not disturb one
// another.
TEST_F(PhysicsWorldTest, KinematicBodiesMovedByCodeArriveAtTheNextStepCarryPushAndTrigger) {
  struct Case {
    const char* how;
    // A plain function pointer is enough, since the lambdas capture nothing.
    void (*move)(engine::Rigidbody& body, Vector3 to);
  };
  const Case cases[] = {
      {"MovePosition", [](engine::Rigidbody& body, Vector3 to) { body.MovePosition(to); }},
      {"transform", [](engine::Rigidbody& body, Vector3 to) { body.transform().SetPosition(to); }},
  };
  for (const Case& c : cases) {
    Restart();
    Box("floor", {0, -0.5f, 0}, {60, 1, 20});
    auto kinematic = [&](const char* name, Vector3 at, Vector3 size, bool trigger) {
      auto* body = Box(name, at, size, trigger)->AddComponent<engine::Rigidbody>();
      body->isKinematic = true;
      return body;
    };
    auto crate = [&](const char* name, Vector3 at) {
      engine::GameObject* o = Box(name, at, {1, 1, 1});
      o->AddComponent<engine::Rigidbody>();
      return o;
    };
    // A lift under a rider, a pusher beside a crate, a gate (a trigger)
    // that passes over a guest.
    engine::Rigidbody* lift = kinematic("lift", {0, 0.1f, 0}, {4, 0.2f, 4}, false);
    engine::GameObject* rider = crate("rider", {0, 0.7f, 0});
    engine::Rigidbody* pusher = kinematic("pusher", {10, 0.5f, 0}, {1, 1, 1}, false);
    engine::GameObject* pushed = crate("pushed", {12, 0.5f, 0});
    engine::Rigidbody* gate = kinematic("gate", {20, 0.5f, 5}, {2, 2, 2}, true);
    engine::GameObject* guest = crate("guest", {24, 0.5f, 5});
    auto* onGuest = guest->AddComponent<Listener>();
    Steps(200);
    // Both crates must be asleep before anything moves. The later checks then show that a
    // kinematic body wakes what it runs into and that a trigger still finds a sleeping guest.
    ASSERT_TRUE(pushed->GetComponent<engine::Rigidbody>()->IsSleeping()) << c.how;
    ASSERT_TRUE(guest->GetComponent<engine::Rigidbody>()->IsSleeping()) << c.how;
    for (int i = 1; i <= 50; ++i) {
      c.move(*lift, {0, 0.1f + i * 0.02f, 0});
      c.move(*pusher, {10 + i * 0.04f, 0.5f, 0});
      // The gate travels 8 m in 50 steps, from 20 to 28. It overlaps the guest from about step 16
      // to step 34, so both the enter and the exit fall inside the loop.
      c.move(*gate, {20 + i * 0.16f, 0.5f, 5});
      Steps(1);
      // Checked after the first move as well as at the end, because a delay of one step would be
      // hard to see in the final positions of the crates.
      if (i == 1) {
        EXPECT_NEAR(lift->position().y, 0.12f, 1e-5f) << "at the next step: " << c.how;
        EXPECT_NEAR(lift->transform().position().y, 0.12f, 1e-5f) << "the transform shows it: " << c.how;
      }
    }
    for (engine::Rigidbody* body : {lift, pusher, gate}) {
      EXPECT_NEAR(engine::Distance(body->transform().position(), body->position()), 0, 1e-5f) << c.how;
    }
    // The lift rose 50 * 0.02 = 1 m from 0.1. The rider, 0.6 above the lift's centre, ends near
    // 1.7.
    EXPECT_NEAR(lift->position().y, 1.1f, 1e-5f) << c.how;
    EXPECT_NEAR(rider->transform().position().y, 1.7f, 0.05f) << "carried: " << c.how;
    EXPECT_FALSE(pushed->GetComponent<engine::Rigidbody>()->IsSleeping()) << c.how;
    // The pusher's front ends at 12.5, which puts the crate's centre near 13 or beyond; 12.2
    // leaves a margin.
    EXPECT_GT(pushed->transform().position().x, 12.2f) << "pushed: " << c.how;
    EXPECT_EQ(onGuest->triggerEnter, 1) << c.how;
    EXPECT_EQ(onGuest->triggerExit, 1) << c.how;
    EXPECT_EQ(onGuest->lastOther, "gate") << c.how;
  }
}

// The bar is 4 long on X and 0.2 on Z. A quarter turn about Y lays the long side along Z, so the
// half size there grows from 0.1 to 2.
TEST_F(PhysicsWorldTest, MoveRotationTurnsAKinematicBodyAtTheNextStep) {
  engine::GameObject* bar = Box("bar", {0, 1, 0}, {4, 0.2f, 0.2f});
  auto* body = bar->AddComponent<engine::Rigidbody>();
  body->isKinematic = true;
  Steps(1);
  const engine::Quaternion quarter = engine::AngleAxis(90.0f, {0, 1, 0});
  body->MoveRotation(quarter);
  Steps(1);
  EXPECT_NEAR(engine::Angle(body->rotation(), quarter), 0, 0.01f);
  EXPECT_NEAR(engine::Angle(bar->transform().rotation(), quarter), 0, 0.01f) << "the transform shows it";
  const engine::Bounds bounds = bar->GetComponent<engine::BoxCollider>()->bounds();
  EXPECT_NEAR(bounds.extents.z, 2, 1e-3f) << "the collider turned with it";
}

// isKinematic and constraints are plain fields, so writing them calls nothing. Their values have
// to be picked up before the next step, and also before a method such as SetVelocity runs.
TEST_F(PhysicsWorldTest, FieldsApplyBeforeTheNextStepAndBeforeMethods) {
  engine::GameObject* ball = Ball("ball", {0, 10, 0}, {0, 0, 0});
  auto* rb = ball->GetComponent<engine::Rigidbody>();
  rb->isKinematic = true;
  Steps(10);
  EXPECT_FLOAT_EQ(ball->transform().position().y, 10.0f) << "kinematic: no fall";
  rb->isKinematic = false;
  // There is no step between the field and this call. If isKinematic were still in force here, the
  // velocity would be given to a kinematic body.
  rb->SetVelocity({1, 0, 0});
  EXPECT_FLOAT_EQ(rb->velocity().x, 1.0f);
  Steps(10);
  // 0.2 s of fall from rest is about 0.2 m, which brings the ball near 9.8.
  EXPECT_LT(ball->transform().position().y, 9.9f) << "dynamic again: falls";
  rb->constraints = engine::RigidbodyConstraints::FreezePosition;
  // Taken while the ball still has its falling speed of about 2 m/s, so the constraint has to stop
  // a body in motion and not just hold one at rest.
  const Vector3 at = ball->transform().position();
  Steps(10);
  EXPECT_NEAR(ball->transform().position().y, at.y, 1e-4f);
}

// Lets a crate fall asleep, disturbs it in one of three ways, and expects it to wake and later to
// sleep again.
TEST_F(PhysicsWorldTest, RestingBodiesSleepAndWakeWhenTouchedPushedOrMoved) {
  enum class How { Touched, Pushed, Moved };
  for (How how : {How::Touched, How::Pushed, How::Moved}) {
    Restart();
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    engine::GameObject* crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1});
    auto* rb = crate->AddComponent<engine::Rigidbody>();
    Steps(200);
    ASSERT_TRUE(rb->IsSleeping()) << static_cast<int>(how);
    const engine::PhysicsScene& scene = world().GetSystem<engine::PhysicsWorld>()->scene();
    EXPECT_TRUE(scene.MovedBodies().empty()) << "nothing to write back";
    // A write to the transform would change this number, so an equal value after ten steps shows
    // that no write took place, not even one with the same position.
    const uint64_t version = crate->transform().version();
    Steps(10);
    EXPECT_EQ(crate->transform().version(), version) << "a sleeper's transform is left alone";
    // Noted right after the disturbance, because the crate falls asleep again later and the final
    // state would not show that it woke.
    bool woke = false;
    switch (how) {
      case How::Touched: {
        Ball("ball", {0.3f, 3, 0}, {0, 0, 0});
        // The ball falls 1.5 m before it meets the crate's top at y = 1, about 28 steps. The loop
        // ends at the first step that finds the crate awake.
        for (int i = 0; i < 60 && !woke; ++i) {
          Steps(1);
          woke = !rb->IsSleeping();
        }
        break;
      }
      case How::Pushed:
        rb->AddForce({0, 0, 3}, engine::ForceMode::VelocityChange);
        Steps(1);
        woke = !rb->IsSleeping();
        // 3 m/s would give 0.06 m in one step; friction takes a part of that, so the bound is
        // lower.
        EXPECT_GT(crate->transform().position().z, 0.02f);
        break;
      case How::Moved:
        // Moving the transform of a dynamic body takes the body along. The new place is still on
        // the floor, so the crate can come to rest there.
        crate->transform().SetPosition({3, 0.5f, 0});
        Steps(1);
        woke = !rb->IsSleeping();
        EXPECT_NEAR(rb->position().x, 3, 0.01f);
        break;
    }
    EXPECT_TRUE(woke) << static_cast<int>(how);
    Steps(300);
    EXPECT_TRUE(rb->IsSleeping()) << "at rest again: " << static_cast<int>(how);
  }
}

// Sleep treats the two kinds of pair differently: trigger pairs go on giving stays, contact pairs
// fall silent but do not end. The test goes through sleep, waking and sleep again with one set of
// counters.
TEST_F(PhysicsWorldTest, SleepingBodyKeepsItsPairs) {
  engine::GameObject* floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  engine::GameObject* volume = Box("volume", {0, 1, 0}, {3, 3, 3}, true);
  engine::GameObject* crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1});
  auto* rb = crate->AddComponent<engine::Rigidbody>();
  auto* onCrate = crate->AddComponent<Listener>();
  auto* onFloor = floor->AddComponent<Listener>();
  Steps(200);
  ASSERT_TRUE(rb->IsSleeping());
  // The counts up to the moment of sleep. The next 20 steps must add 20 to the first and nothing
  // to the second.
  const int triggerStays = onCrate->triggerStay;
  const int contactStays = onCrate->collisionStay;
  Steps(20);
  EXPECT_EQ(onCrate->triggerStay, triggerStays + 20) << "a trigger's pairs stay every step";
  EXPECT_EQ(onCrate->collisionStay, contactStays) << "a pair at rest gives no stay";
  for (Listener* l : {onCrate, onFloor}) {
    EXPECT_EQ(l->collisionEnter, 1);
    EXPECT_EQ(l->collisionExit, 0) << "asleep is still touching";
  }
  EXPECT_EQ(onCrate->triggerEnter, 1);
  EXPECT_EQ(onCrate->triggerExit, 0);

  // Enough to wake the crate, but friction stops it long before it could slide out of the 3 m
  // volume, so the trigger pair goes on.
  rb->AddForce({0.5f, 0, 0}, engine::ForceMode::VelocityChange);
  Steps(2);
  EXPECT_GT(onCrate->collisionStay, contactStays) << "stays again once awake";
  EXPECT_EQ(onCrate->collisionEnter, 1) << "without a new enter";
  EXPECT_EQ(onCrate->collisionExit, 0);

  Steps(200);
  ASSERT_TRUE(rb->IsSleeping());
  // The body is asleep and stays so, which means the exit has to come from the change to the
  // trigger and not from the body being simulated.
  volume->GetComponent<engine::BoxCollider>()->SetEnabled(false);
  Steps(1);
  EXPECT_EQ(onCrate->triggerExit, 1) << "a disabled trigger lets its sleeping guest go";
  EXPECT_TRUE(rb->IsSleeping());
}

// The gate is 2 wide and the crate 1, so they part once the gate's centre is more than 1.5 away,
// at about the eighth step of 0.2 m. The crate sleeps throughout, so the moving gate has to find
// both the exit and the second enter.
TEST_F(PhysicsWorldTest, MovingTriggerContraptionLeavesASleepingBody) {
  Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  engine::GameObject* crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1});
  auto* rb = crate->AddComponent<engine::Rigidbody>();
  auto* onCrate = crate->AddComponent<Listener>();
  engine::GameObject* gate = Box("gate", {0, 0.5f, 0}, {2, 2, 2}, true);
  gate->AddComponent<engine::Rigidbody>()->isKinematic = true;
  Steps(200);
  ASSERT_TRUE(rb->IsSleeping());
  EXPECT_FALSE(gate->GetComponent<engine::Rigidbody>()->IsSleeping()) << "contraptions never sleep";
  ASSERT_EQ(onCrate->triggerEnter, 1);
  for (int i = 1; i <= 30; ++i) {
    gate->transform().SetPosition({i * 0.2f, 0.5f, 0});
    Steps(1);
  }
  EXPECT_EQ(onCrate->triggerExit, 1);
  EXPECT_TRUE(rb->IsSleeping()) << "a trigger passing by does not wake it";
  // Goes back over the same positions down to 0, where the gate surrounds the crate again.
  for (int i = 29; i >= 0; --i) {
    gate->transform().SetPosition({i * 0.2f, 0.5f, 0});
    Steps(1);
  }
  EXPECT_EQ(onCrate->triggerEnter, 2) << "and comes back";
}

// Only what changed is applied before a step: each way of changing a static
// trigger takes effect at the very next step, with a sleeping body on the
// other side that does nothing to make its pair tested.
TEST_F(PhysicsWorldTest, ChangedStaticTriggerEntersAndExitsAtTheNextStep) {
  struct Case {
    const char* name;
    Vector3 at;  // the area's local position under its holder, clear of the crate
    // With `reach` true the area is made to overlap the crate; with false it goes back to where it
    // was clear. The same call can therefore be repeated for each round.
    std::function<void(engine::GameObject& area, bool reach)> change;
  };
  // The crate spans x from -0.5 to 0.5. An area of width 1 at x = 5 starts at 4.5 and is clear of
  // it.
  const Case cases[] = {
      {"moved",
       {5, 0.5f, 0},
       [](engine::GameObject& a, bool reach) {
         a.transform().SetLocalPosition({reach ? 0.0f : 5.0f, 0.5f, 0});
       }},
      {"parent moved",
       {5, 0.5f, 0},
       [](engine::GameObject& a, bool reach) {
         // The area's own local position stays at 5, and moving the holder to -5 brings it to 0. A
         // check of the area's own values alone would not notice this change.
         a.transform().parent()->SetPosition({reach ? -5.0f : 0.0f, 0, 0});
       }},
      {"size",
       {5, 0.5f, 0},
       [](engine::GameObject& a, bool reach) {
         // The collider grows around its centre at x = 5: a width of 12 spans -1 to 11 and covers
         // the crate, a width of 1 does not.
         a.GetComponent<engine::BoxCollider>()->size = Vector3(reach ? 12 : 1);
       }},
      {"center",
       {0, 0.5f, 0},
       [](engine::GameObject& a, bool reach) {
         a.GetComponent<engine::BoxCollider>()->center = {reach ? 0.0f : 5.0f, 0, 0};
       }},
      {"scale",
       {3, 0.5f, 0},
       [](engine::GameObject& a, bool reach) {
         // At x = 3 a scale of 8 spans -1 to 7; at scale 1 the area begins at 2.5.
         a.transform().SetLocalScale({reach ? 8.0f : 1.0f, 1, 1});
       }},
      {"enabled",
       {0, 0.5f, 0},
       [](engine::GameObject& a, bool reach) { a.GetComponent<engine::BoxCollider>()->SetEnabled(reach); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    engine::GameObject* crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1});
    auto* rb = crate->AddComponent<engine::Rigidbody>();
    auto* onCrate = crate->AddComponent<Listener>();
    engine::GameObject* holder = world().CreateGameObject("holder");
    engine::GameObject* area = Box("area", {0, 0, 0}, {1, 1, 1}, true);
    // The area is made at the origin, over the crate, and moved away before the first step, so
    // that first place causes no enter.
    area->transform().SetParent(&holder->transform());
    area->transform().SetLocalPosition(c.at);
    // These two rows put the area right over the crate, so the collider has to be shifted or
    // switched off before the first step. Otherwise the check for zero enters below would fail.
    if (std::string(c.name) == "center") area->GetComponent<engine::BoxCollider>()->center = {5, 0, 0};
    if (std::string(c.name) == "enabled") area->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    Steps(200);
    ASSERT_TRUE(rb->IsSleeping());
    ASSERT_EQ(onCrate->triggerEnter, 0);
    // A second round shows that a change is noticed again after an earlier one has been applied.
    // After round 1 there is one enter and one exit, after round 2 two of each.
    for (int round = 1; round <= 2; ++round) {
      c.change(*area, true);
      Steps(1);
      EXPECT_EQ(onCrate->triggerEnter, round) << "round " << round;
      EXPECT_EQ(onCrate->triggerExit, round - 1) << "round " << round;
      // Some quiet steps between the changes. A repeated enter or exit here would break the exact
      // counts that follow.
      Steps(3);
      c.change(*area, false);
      Steps(1);
      EXPECT_EQ(onCrate->triggerExit, round) << "round " << round;
      Steps(3);
    }
    EXPECT_EQ(onCrate->triggerEnter, 2);
    EXPECT_TRUE(rb->IsSleeping()) << "a trigger never wakes what it touches";
  }
}

// A trigger on a child of a dynamic body has its own object in the
// simulation, placed after each step where the body went.
TEST_F(PhysicsWorldTest, TriggerCarriedByAMovingBodyEntersAndLeavesWhatItPasses) {
  // The post spans x from 2.5 to 3.5 at z = 2. The feeler, 0.25 to each side, is carried along
  // that line and touches it while the ball is between 2.25 and 3.75; the ball itself keeps to z =
  // 0, 1 m clear.
  engine::GameObject* post = Box("post", {3, 0, 2}, {1, 1, 1});
  auto* onPost = post->AddComponent<Listener>();
  engine::GameObject* ball = Ball("ball", {0, 0, 0}, {4, 0, 0});
  ball->GetComponent<engine::Rigidbody>()->useGravity = false;
  engine::GameObject* feeler = Box("feeler", {0, 0, 2}, {0.5f, 0.5f, 0.5f}, true);
  // Parented while the ball is at the origin, so the feeler's offset from it is (0, 0, 2). It has
  // no Rigidbody of its own and moves with the ball's.
  feeler->transform().SetParent(&ball->transform());
  auto* onBall = ball->AddComponent<Listener>();
  // 40 steps at 0.08 m bring the ball to x = 3.2, inside the range of contact; the next 40 take it
  // to 6.4, far beyond.
  Steps(40);
  ASSERT_NEAR(ball->transform().position().x, 3.2f, 0.05f) << "the feeler is inside the post";
  EXPECT_EQ(onPost->triggerEnter, 1);
  EXPECT_EQ(onBall->triggerEnter, 1) << "the body's object hears its child's trigger";
  EXPECT_EQ(onPost->triggerExit, 0);
  Steps(40);
  EXPECT_EQ(onPost->triggerExit, 1);
  EXPECT_EQ(onPost->collisionEnter, 0) << "the ball itself passes by";
}

TEST_F(PhysicsWorldTest, FacadeQueriesReturnComponents) {
  engine::GameObject* near = Box("near", {0, 0, 2}, {1, 1, 1});
  engine::GameObject* far = Box("far", {0, 0, 5}, {1, 1, 1});
  far->layer = 8;
  // One step brings the new objects and the layer set on `far` into the scene before it is
  // queried.
  Steps(1);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider.Get(), near->GetComponent<engine::Collider>());
  EXPECT_EQ(hit.transform.Get(), &near->transform());
  EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
  // The mask selects layer 8 alone, so the ray passes the nearer box. The same `hit` is filled
  // again, which is why the checks on the first result come before this call.
  ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, engine::kInfinity, 1 << 8));
  EXPECT_EQ(hit.collider.Get(), far->GetComponent<engine::Collider>());
  EXPECT_EQ(engine::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 2u);
  EXPECT_EQ(engine::Physics::OverlapSphere({0, 0, 2}, 0.1f),
            std::vector<engine::Collider*>{near->GetComponent<engine::Collider>()});
  // Set as (0, 8) and read as (8, 0): the order of the two layers does not matter.
  engine::Physics::IgnoreLayerCollision(0, 8);
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(8, 0));
}

}  // namespace

namespace {

// The first queries run before any step, so 2D colliders are found as soon as they are added. The
// ray in the plane ignores z, which differs between the two objects, and it reports the circle
// although that is a trigger.
TEST_F(PhysicsWorldTest, TwoDimensionalCollidersAnswerQueriesThroughTheFacade) {
  engine::GameObject* box = world().CreateGameObject("box");
  box->transform().SetPosition({2, 0, 1});
  box->AddComponent<engine::BoxCollider2D>();
  engine::GameObject* circle = world().CreateGameObject("circle");
  circle->transform().SetPosition({5, 0, 0});
  circle->AddComponent<engine::CircleCollider2D>()->isTrigger = true;
  const auto hits = engine::Physics2D::RaycastAll({0, 0}, {1, 0});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].transform.Get(), &box->transform());
  EXPECT_EQ(hits[1].collider.Get(), circle->GetComponent<engine::Collider2D>());
  // A ray in 3D space from z = -10 meets the box in the plane z = 1, hence 11. The circle at x = 5
  // is not on its path.
  const auto under = engine::Physics2D::GetRayIntersectionAll({2, 0, -10}, {0, 0, 1});
  ASSERT_EQ(under.size(), 1u);
  EXPECT_NEAR(under[0].distance, 11, 1e-4f) << "the box lies at its object's z";
  EXPECT_EQ(engine::Physics2D::OverlapPoint({5.1f, 0}), circle->GetComponent<engine::Collider2D>());
  // The step is needed here: a transform moved after the collider was set up reaches the 2D
  // queries with it.
  circle->transform().SetPosition({9, 0, 0});
  Step(1, 0.02f);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({9.1f, 0}), circle->GetComponent<engine::Collider2D>())
      << "moved transforms are read at the step";
}

}  // namespace
