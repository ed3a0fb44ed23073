/*
 * Checks what a respawn does to the components registered with the checkpoint it uses: one plays a
 * list of events, the other returns its object to a stored pose. `EnterCheckpoint` has to come
 * before `Respawn`, because the checkpoint crossed last decides whose registrations are reset.
 * Results are read from the recorder's list of played ids, from the objects' poses and from the
 * length of the checkpoint's `toResetOnDeath`.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_loader.hpp"
#include "game/pastry/areas_fixture.hpp"
#include "game/pastry/reset_event.hpp"
#include "game/pastry/respawn_on_reset.hpp"

namespace {

using engine::Vector3;
using Oskavel::TumboKruffel::RespawnOnReset;
using Oskavel::TumboKruffel::WayPoint_Area;
using Strings = std::vector<std::string>;

// A crate that returns to its pose on respawns from A, a bell that rings on
// respawns from A, and one that registers nowhere.
const std::string kResetables = R"(,
  {"name": "Crate", "position": [15, 0.5, 2], "rotation": [0, 30, 0],
   "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "RespawnOnReset", "respawnPoint": "cpA"}]},
  {"name": "Bell", "components": [{"type": "ResetEvent", "area": "cpA", "onReset": [)" +
                                tumbo_test::SelectorTo("ring") + "," + tumbo_test::SelectorTo("ding") +
                                R"(]}]},
  {"name": "Loose", "components": [{"type": "ResetEvent", "onReset": [)" +
                                tumbo_test::SelectorTo("loose") + "]}]}";

class Resets : public tumbo_test::AreaLevel {
 protected:
  void Respawn() {
    pastry->ForceDeath();
    // Must outlast the wait between death and respawn, or the checks would run before the resets.
    Run(1.1f);
  }
  void EnterCheckpoint(const char* name) {
    Place(Object(name).transform().position() - Vector3{0, 0.5f, 0});
    // The move alone reports nothing; the trigger notices the pastry while physics steps.
    Step(2, 0.02f);
  }
  WayPoint_Area& A() { return Checkpoint("CheckpointA"); }
};

TEST_F(Resets, ResetEventsFireOnEachRespawnFromTheirCheckpoint) {
  Load("", kResetables);
  struct Case {
    const char* checkpoint;
    Strings played;
  };
  // CheckpointA comes twice to show that a registration survives the respawn that used it. At
  // CheckpointB the bell stays silent because it belongs to A, and "loose" is expected nowhere,
  // having no area. The ids also fix the order: the resets run after the death and before the
  // respawn sound, in the order of the event list.
  for (const Case& c : {Case{"CheckpointA", {"death", "ring", "ding", "respawn"}},
                        Case{"CheckpointA", {"death", "ring", "ding", "respawn"}},
                        Case{"CheckpointB", {"death", "respawn"}}}) {
    EnterCheckpoint(c.checkpoint);
    // Cleared after the crossing, so that a sound played on entering does not count.
    recorder->played.clear();
    Respawn();
    EXPECT_EQ(recorder->played, c.played) << c.checkpoint;
  }
}

TEST_F(Resets, RespawnOnResetPutsItsObjectBackWhereItWasLastEnabled) {
  Load("", kResetables);
  EnterCheckpoint("CheckpointA");
  engine::GameObject& crate = Object("Crate");
  const Vector3 start = crate.transform().position();
  const engine::Quaternion turn = crate.transform().rotation();
  crate.GetComponent<engine::Rigidbody>()->SetPosition({18, 3, -1});
  // The crate was loaded turned by 30 degrees, so identity is 30 degrees off and cannot pass the 1
  // degree tolerance below unless the reset turns it back.
  crate.transform().SetRotation(engine::kIdentity);
  Run(0.5f);
  Respawn();
  EXPECT_NEAR(engine::Distance(crate.transform().position(), start), 0, 0.05f);
  EXPECT_NEAR(engine::Angle(crate.transform().rotation(), turn), 0, 1);

  // Enabled again elsewhere: that pose is the new one, and it is registered twice.
  crate.GetComponent<engine::Rigidbody>()->SetPosition({12, 0.5f, 2});
  // Lets the crate come to rest, so the pose taken on enabling is one it can keep.
  Run(0.5f);
  auto* back = crate.GetComponent<RespawnOnReset>();
  back->SetEnabled(false);
  // Disabling does not take the old registration back, so enabling adds a second one and the list
  // grows from 2 to 3. Both entries are the same component with one stored pose, so the second
  // reset repeats the first.
  back->SetEnabled(true);
  const Vector3 second = crate.transform().position();
  EXPECT_EQ(A().toResetOnDeath.size(), 3u) << "the bell and the crate twice";
  crate.GetComponent<engine::Rigidbody>()->SetPosition({-12, 0.5f, 2});
  Run(0.2f);
  Respawn();
  EXPECT_NEAR(engine::Distance(crate.transform().position(), second), 0, 0.05f);
}

TEST_F(Resets, RespawnOnResetWithoutItsCheckpointIsALoadError) {
  // A missing `respawnPoint` has to stop the load with an exception that carries the file name and
  // the JSON path of the field. Reaching the line after the load is therefore a failure in itself.
  try {
    engine::LoadSceneText(world(), R"({"objects": [{"components": [{"type": "RespawnOnReset"}]}]})",
                          "scenes/bad.json", 3);
    ADD_FAILURE() << "no error";
  } catch (const engine::ContentError& e) {
    EXPECT_NE(
        std::string(e.what()).find("scenes/bad.json /objects/0/components/0/respawnPoint: required field"),
        std::string::npos)
        << e.what();
  }
}

TEST_F(Resets, ObjectsDestroyedDuringTheLevelAreSkippedAndDropped) {
  // Copies made during play (spawned content) register like the originals.
  Load("", kResetables);
  EnterCheckpoint("CheckpointA");
  const Vector3 crateStart{12, 0.5f, -2};
  engine::GameObject* crate = world().Instantiate(Object("Crate"), crateStart, engine::kIdentity);
  engine::GameObject* bell = world().Instantiate(Object("Bell"));
  // After this step the list holds the crate, the bell and a copy of each, which makes 4.
  Step(1, 0.02f);
  ASSERT_EQ(A().toResetOnDeath.size(), 4u);
  crate->GetComponent<engine::Rigidbody>()->SetPosition({-12, 3, 2});
  engine::Destroy(bell);
  engine::Destroy(&Object("Bell"));
  // Lets both destructions take effect before the respawn goes through the list.
  Step(1, 0.02f);
  recorder->played.clear();
  Respawn();
  EXPECT_EQ(recorder->played, (Strings{"death", "respawn"})) << "both bells are gone";
  // The copy returns to the pose it was instantiated at, not to that of the crate it was copied
  // from.
  EXPECT_NEAR(engine::Distance(crate->transform().position(), crateStart), 0, 0.05f);
  EXPECT_EQ(A().toResetOnDeath.size(), 2u) << "the two crates";
  engine::Destroy(crate);
  Step(1, 0.02f);
  // The destroyed copy's entry leaves the list during this respawn, which takes the count from 2
  // to 1.
  Respawn();
  EXPECT_EQ(A().toResetOnDeath.size(), 1u);
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

}  // namespace
