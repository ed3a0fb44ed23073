/*
 * Checks the pastry's life in a small level: landing sounds, death, the wait of about one second,
 * the respawn at the checkpoint crossed last, the death count that asks for help, and what happens
 * when it is carried or destroyed. Most tests cross a checkpoint, then die in the dead zone, which
 * counts, or through `ForceDeath`, which does not, and run the world past the wait. Sounds are
 * read from `recorder->played`, reset calls from `resets` and the rest from the pastry's
 * components and the log.
 */
#include "game/pastry/base.hpp"

#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/world_hash.hpp"
#include "game/cameras/camera_follow.hpp"
#include "game/pastry/change_parent_area.hpp"
#include "game/pastry/pastry_fixture.hpp"

namespace tumbo_test {
// These names let scene text create the fixture's components. The registrations stand in a source
// file because several test files include the fixture header.
TUMBO_COMPONENT(Recorder, "Tests.Recorder");
TUMBO_COMPONENT(Mover, "Tests.Mover");
TUMBO_COMPONENT(ResetJournal, "Tests.ResetJournal");
}  // namespace tumbo_test

namespace {

using engine::CollisionDetectionMode;
using engine::Vector3;
using Oskavel::TumboKruffel::Base;
using Oskavel::TumboKruffel::WayPoint_Area;
using Strings = std::vector<std::string>;

class Pastry : public tumbo_test::PastryLevel {
 protected:
  /// A new object with a `ResetJournal`, registered with `checkpoint`.
  tumbo_test::ResetJournal* Registered(const char* name, WayPoint_Area& checkpoint) {
    auto* r = world().CreateGameObject(name)->AddComponent<tumbo_test::ResetJournal>();
    // Registration order matters: the checkpoint resets its entries in this order, and the tests
    // compare `resets` with it.
    checkpoint.Register(r);
    return r;
  }
  void EnterCheckpoint(const char* name) {
    Place(Object(name).transform().position() - Vector3{0, 0.5f, 0});
    Step(2, 0.02f);
  }
  // Checks the settings that a death changes and a respawn has to restore, then that the pastry
  // rests at `where`. The sphere collider is the exception: it is off both while dead and here.
  void ExpectAliveAt(Vector3 where) {
    EXPECT_TRUE(pastry->renderer->enabled());
    EXPECT_TRUE(pastry->meshCollider->enabled());
    EXPECT_FALSE(pastry->sphereCollider->enabled());
    EXPECT_TRUE(Object("Trail").activeSelf());
    EXPECT_FALSE(body->isKinematic);
    EXPECT_EQ(body->collisionDetectionMode, CollisionDetectionMode::ContinuousDynamic);
    EXPECT_NEAR(engine::Distance(pastry->transform().position(), where), 0, 0.05f);
    EXPECT_LT(engine::Magnitude(body->velocity()), 0.2f) << "at rest";
  }
};

TEST_F(Pastry, ImpactSpeedsChooseTheLanding) {
  struct Case {
    float speed;
    Strings played;
  };
  Load();
  // The contact is made by hand and passed straight to the handler, so the speed is exact and no
  // physics step takes part. Only the collider and the relative velocity are filled in.
  engine::Collision floor;
  floor.collider = Object("Floor").GetComponent<engine::Collider>();
  // Both limits belong to the louder side: 3 is already a landing and 10 already a hard one, while
  // 2.99 is silent and 9.99 still a landing.
  for (const Case& c : {Case{2.99f, {}}, Case{3, {"landing"}}, Case{9.99f, {"landing"}}, Case{10, {"hard"}},
                        Case{25, {"hard"}}}) {
    recorder->played.clear();
    floor.relativeVelocity = {0, -c.speed, 0};
    pastry->OnCollisionEnter(floor);
    EXPECT_EQ(recorder->played, c.played) << c.speed;
  }
}

// TODO: enable once the physics world reports a contact's relative velocity
// at impact; it now reads it after the solver's step, where a body that lands
// is already at rest (about 0 whatever the fall).
TEST_F(Pastry, DISABLED_RealFallsOnTheFloorAreLandings) {
  struct Case {
    float height;
    Strings played;
  };
  // Impact speeds about 1.4, 6.3 and 12.5 units per second.
  for (const Case& c : {Case{0.6f, {}}, Case{2.5f, {"landing"}}, Case{8.5f, {"hard"}}}) {
    Restart();
    Load();
    Run(1);
    recorder->played.clear();
    Place({-6, c.height, 0});
    Run(2);
    EXPECT_EQ(recorder->played, c.played) << c.height;
  }
}

TEST_F(Pastry, DeadZoneDeathHidesThenRespawnsAtTheCheckpointAfterItsResets) {
  Load();
  EnterCheckpoint("CheckpointA");
  ASSERT_EQ(pastry->LastWaypoint(), &Checkpoint("CheckpointA"));
  Registered("Lever", Checkpoint("CheckpointA"));
  Registered("Door", Checkpoint("CheckpointA"));
  // Registered with the other checkpoint, so its name must stay out of `resets`.
  Registered("Elsewhere", Checkpoint("CheckpointB"));
  DieInDeadZone();
  EXPECT_EQ(pastry->deathSinceLastSpawn(), 1);
  EXPECT_FALSE(pastry->meshCollider->enabled());
  EXPECT_FALSE(pastry->sphereCollider->enabled());
  EXPECT_FALSE(Object("Trail").activeSelf());
  EXPECT_TRUE(body->isKinematic);
  // Together with the kinematic flag this is the state during the wait; `ExpectAliveAt` checks
  // that the respawn brings back ContinuousDynamic and a body that moves freely.
  EXPECT_EQ(body->collisionDetectionMode, CollisionDetectionMode::Discrete);
  EXPECT_EQ(recorder->played, Strings{"death"});
  // 0.9 s is just before the respawn, and the next 0.2 s goes past it.
  Run(0.9f);
  EXPECT_FALSE(pastry->renderer->enabled()) << "still waiting";
  EXPECT_TRUE(resets.empty());
  Run(0.2f);
  EXPECT_EQ(resets, (Strings{"Lever", "Door"}));
  EXPECT_EQ(recorder->played, (Strings{"death", "respawn"}));
  EXPECT_TRUE(log.Contains("Respawn on CheckpointA")) << log.Text();
  ExpectAliveAt(SpawnOf("CheckpointA"));
  // A further second shows that the pastry stays where it was put and that nothing moves it
  // afterwards.
  Run(1);
  ExpectAliveAt(SpawnOf("CheckpointA"));
}

TEST_F(Pastry, ARespawnPointsTheFollowCameraAtThePastryAndBackToItsDefaultSize) {
  // The camera starts on another target and at size 6 instead of its default 3, so both changes
  // made by the respawn can be seen.
  Load("", R"(, {"name": "Camera", "position": [0, 2, -10],
               "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 6},
                              {"type": "CameraFollow", "defaultSize": 3, "target": "spawnB"}]})");
  auto* follow = Object("Camera").GetComponent<Oskavel::TumboKruffel::CameraFollow>();
  auto* camera = Object("Camera").GetComponent<engine::Camera>();
  EnterCheckpoint("CheckpointA");
  DieInDeadZone();
  Run(0.9f);
  EXPECT_EQ(follow->target.Get(), &Object("SpawnB").transform()) << "not before the respawn";
  Run(0.2f);
  EXPECT_EQ(follow->target.Get(), &pastry->transform());
  EXPECT_TRUE(follow->transitioning());
  // 4.5 is halfway between 6 and 3. About 0.1 s into a transition of one second the size must
  // still be above it, so a jump straight to 3 would fail.
  EXPECT_GT(camera->orthographicSize, 4.5f) << "a transition of one second has begun";
  Run(1.1f);
  EXPECT_FALSE(follow->transitioning());
  EXPECT_NEAR(camera->orthographicSize, 3, 0.1f);
}

TEST_F(Pastry, FiveCountedDeathsAskForHelpUntilAnotherCheckpoint) {
  Load();
  EnterCheckpoint("CheckpointA");
  for (int death = 1; death <= 5; ++death) {
    // Asked before each death, so the answer must be no for counts 0 to 4 and turns to yes with
    // the fifth.
    EXPECT_FALSE(pastry->isHelpRequiered()) << death;
    DieInDeadZone();
    Run(1.1f);
  }
  EXPECT_TRUE(pastry->isHelpRequiered());
  pastry->ForceDeath();
  Run(1.1f);
  EXPECT_EQ(pastry->deathSinceLastSpawn(), 5) << "a forced death is not counted";
  // Crossing the checkpoint that is already the last one must not clear the count; otherwise a
  // player could lose the offered help by walking through it again.
  EnterCheckpoint("CheckpointA");
  EXPECT_TRUE(pastry->isHelpRequiered()) << "the same checkpoint keeps the count";
  EnterCheckpoint("CheckpointB");
  EXPECT_EQ(pastry->deathSinceLastSpawn(), 0);
  EXPECT_FALSE(pastry->isHelpRequiered());
}

TEST_F(Pastry, GoToNextSpawnSkipsOnlyWhenThereIsANextCheckpoint) {
  struct Case {
    const char* at;  // nullptr: no checkpoint crossed
    const char* expectedCheckpoint;
    bool respawns;
  };
  // A has B after it, B is the last checkpoint, and in the third case none was crossed. In the
  // last two the call must change nothing: no death, no sound and the same position.
  for (const Case& c : {Case{"CheckpointA", "CheckpointB", true}, Case{"CheckpointB", "CheckpointB", false},
                        Case{nullptr, nullptr, false}}) {
    const std::string label = c.at ? c.at : "none";
    Restart();
    Load();
    if (c.at) EnterCheckpoint(c.at);
    // Five counted deaths make help required, so a skip can be seen to clear it and a refused skip
    // to keep it. Without a checkpoint the loop does not run and the count stays 0.
    for (int i = 0; i < 5 && c.at; ++i) {
      DieInDeadZone();
      Run(1.1f);
    }
    // Away from the spawn points, so the position tells whether a respawn took place.
    Place({-6, 0.5f, 0});
    Run(0.2f);
    recorder->played.clear();
    pastry->GoToNextSpawn();
    Run(1.1f);
    WayPoint_Area* expected = c.expectedCheckpoint ? &Checkpoint(c.expectedCheckpoint) : nullptr;
    EXPECT_EQ(pastry->LastWaypoint(), expected) << label;
    // A skip goes through a normal death and respawn, which is why both sounds are expected.
    EXPECT_EQ(recorder->played, c.respawns ? (Strings{"death", "respawn"}) : Strings{}) << label;
    if (c.respawns) {
      EXPECT_FALSE(pastry->isHelpRequiered()) << label;
      ExpectAliveAt(SpawnOf(c.expectedCheckpoint));
    } else {
      EXPECT_EQ(pastry->isHelpRequiered(), c.at != nullptr) << label;
      ExpectAliveAt({-6, 0.5f, 0});
    }
  }
}

TEST_F(Pastry, ForceDeathAtACheckpointRespawnsThereAndKeepsTheCount) {
  Load();
  EnterCheckpoint("CheckpointA");
  DieInDeadZone();
  Run(1.1f);
  DieInDeadZone();
  Run(1.1f);
  // The given checkpoint replaces A as the last one but leaves the count at 2, whereas walking
  // into B would have cleared it.
  pastry->ForceDeath(&Checkpoint("CheckpointB"));
  Run(1.1f);
  EXPECT_EQ(pastry->LastWaypoint(), &Checkpoint("CheckpointB"));
  EXPECT_EQ(pastry->deathSinceLastSpawn(), 2);
  ExpectAliveAt(SpawnOf("CheckpointB"));
}

TEST_F(Pastry, TheWorldHashTakesTheDeathCountTheCheckpointAndWhetherItIsShown) {
  Load();
  EnterCheckpoint("CheckpointA");
  // A new hasher for each call, so the value depends on the pastry's present state and not on
  // earlier calls.
  const auto stateHash = [&] {
    engine::StateHasher hash;
    pastry->HashState(hash);
    return hash.value();
  };
  const uint64_t atA = stateHash();
  DieInDeadZone();
  const uint64_t dead = stateHash();
  EXPECT_NE(dead, atA) << "one more death, hidden";
  Run(1.1f);
  const uint64_t respawned = stateHash();
  // The count and the checkpoint are the same as while dead; what has changed is that the pastry
  // is back.
  EXPECT_NE(respawned, dead) << "shown again";
  EXPECT_NE(respawned, atA) << "the death still counts";
  EnterCheckpoint("CheckpointB");
  EXPECT_NE(stateHash(), respawned) << "another checkpoint, count cleared";
}

TEST_F(Pastry, RespawnsInARowEachUseTheCheckpointOfTheirDeath) {
  Load();
  EnterCheckpoint("CheckpointA");
  Registered("Lever", Checkpoint("CheckpointA"));
  Registered("Door", Checkpoint("CheckpointB"));
  pastry->ForceDeath();
  Run(0.5f);
  // The second death comes 0.5 s into the first wait and does not cancel it. At 1.1 s the first
  // respawn has happened at A, although B was named in between, and at 1.6 s the second has
  // happened at B.
  pastry->ForceDeath(&Checkpoint("CheckpointB"));
  Run(0.6f);
  EXPECT_EQ(resets, Strings{"Lever"});
  EXPECT_TRUE(log.Contains("Respawn on CheckpointA"));
  ExpectAliveAt(SpawnOf("CheckpointA"));
  Run(0.5f);
  EXPECT_EQ(resets, (Strings{"Lever", "Door"}));
  EXPECT_TRUE(log.Contains("Respawn on CheckpointB"));
  ExpectAliveAt(SpawnOf("CheckpointB"));
}

TEST_F(Pastry, ARespawnSkipsAndDropsDestroyedRegistrations) {
  Load();
  EnterCheckpoint("CheckpointA");
  WayPoint_Area& a = Checkpoint("CheckpointA");
  auto* first = Registered("First", a);
  auto* gone = Registered("Gone", a);
  a.Register(first);  // duplicates count twice
  Registered("Last", a);
  // Destroyed between registering and the respawn, so the checkpoint still holds an entry for it
  // when the pastry dies.
  engine::Destroy(&gone->gameObject());
  pastry->ForceDeath();
  Run(1.1f);
  EXPECT_EQ(resets, (Strings{"First", "First", "Last"}));
  // Four registrations less the destroyed one. The two entries of First both stay and both are
  // called.
  EXPECT_EQ(a.toResetOnDeath.size(), 3u);
}

TEST_F(Pastry, DyingBeforeAnyCheckpointRespawnsWhereItWokeUp) {
  Load();
  // A's registration must stay untouched, because the pastry never crossed that checkpoint.
  Registered("Lever", Checkpoint("CheckpointA"));
  DieInDeadZone();
  Run(1.1f);
  ExpectAliveAt({-6, 0.5f, 0});
  EXPECT_TRUE(resets.empty());
  int lines = 0;
  // Compared for equality, because a search for this text would also match a line that goes on
  // with a checkpoint's name.
  for (const engine::LogLine& line : log.Lines()) lines += line.text == "Respawn on " ? 1 : 0;
  EXPECT_EQ(lines, 1) << log.Text();
}

TEST_F(Pastry, DyingWhileCarriedReleasesBeforeTurningKinematic) {
  Load();
  Place({30, 0.5f, 0});
  Step(2, 0.02f);
  auto* carrier = Object("Carrier").GetComponent<Oskavel::TumboKruffel::ChangeParent_Area>();
  ASSERT_EQ(pastry->transform().parent(), &Object("Carrier").transform());
  EXPECT_TRUE(log.Contains("Base Pastry is Parented by Carrier"));
  // While carried the pastry is kinematic too, so this flag alone cannot tell a carried pastry
  // from a dead one; the collision mode checked with it can.
  EXPECT_TRUE(body->isKinematic);
  EXPECT_EQ(body->collisionDetectionMode, CollisionDetectionMode::ContinuousSpeculative);
  EXPECT_EQ(pastry->_parent_Area.Get(), carrier);
  const float x = pastry->transform().position().x;
  Run(0.5f);
  // The carrier covers 0.5 units in half a second, and the pastry has to move with it.
  EXPECT_NEAR(pastry->transform().position().x, x + 0.5f, 0.05f) << "it rides on the carrier";
  pastry->ForceDeath();
  // Checked without a step in between: the release must happen within `ForceDeath` itself, on the
  // pastry's side as well as the carrier's.
  EXPECT_EQ(pastry->transform().parent(), nullptr);
  EXPECT_EQ(carrier->attached(), nullptr);
  EXPECT_EQ(pastry->_parent_Area.Get(), nullptr);
  EXPECT_TRUE(body->isKinematic);
  // Discrete is the mode of a dead pastry. If the release came after the death had set its state,
  // the body could be left with the settings of a free one.
  EXPECT_EQ(body->collisionDetectionMode, CollisionDetectionMode::Discrete);
}

TEST_F(Pastry, ADestroyedPastryIsNoInstanceAndItsReadersDoNothing) {
  // Has the pastry's tag and a body but no `Base` component, so the areas accept it while there is
  // no pastry behind it.
  Load("", R"(, {"name": "Impostor", "tag": "base", "position": [-10, 0.5, 2],
               "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})");
  ASSERT_EQ(Base::instance(), pastry);
  // Leaves a respawn waiting when the pastry is destroyed; the 1.5 s run below would let it happen
  // if it outlived its object.
  pastry->ForceDeath();
  engine::Destroy(&pastry->gameObject());
  Step(1, 0.02f);
  EXPECT_EQ(Base::instance(), nullptr);
  Run(1.5f);
  EXPECT_FALSE(log.Contains("Respawn on")) << "the respawn ends with its pastry";
  auto* impostor = Object("Impostor").GetComponent<engine::Rigidbody>();
  // The first position lies in CheckpointA and the second in the release area. Both areas must log
  // the entry and then get by without an instance.
  for (Vector3 at : {Vector3{0, 0.5f, 0}, Vector3{20, 0.5f, 0}}) {
    impostor->SetPosition(at);
    Step(3, 0.02f);
  }
  EXPECT_TRUE(log.Contains("Enter waypoint CheckpointA"));
  EXPECT_TRUE(log.Contains("Base Impostor is released by Release"));
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

}  // namespace
