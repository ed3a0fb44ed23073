/*
 * Checks who can take a checkpoint and how a checkpoint runs the resets registered with it. Bodies
 * are moved straight into checkpoint A's trigger, while resets are called directly, without a
 * death or respawn.
 */
#include "game/pastry/way_point_area.hpp"

#include <gtest/gtest.h>

#include "game/pastry/pastry_fixture.hpp"

namespace {

using engine::Vector3;

/// Registers itself again at each reset.
class Again : public engine::MonoBehaviour, public Oskavel::TumboKruffel::IResetable {
 public:
  // Must be set before the first reset, which uses it unchecked.
  Oskavel::TumboKruffel::WayPoint_Area* at = nullptr;
  int resets = 0;
  void Reset() override {
    ++resets;
    at->Register(this);
  }
  static void Describe(engine::Fields<Again>&) {}
};

class WayPoint : public tumbo_test::PastryLevel {};

TEST_F(WayPoint, EveryEntryIsLoggedAndOnlyThePastryTakesTheCheckpoint) {
  struct Case {
    const char* who;
    bool takes;
  };
  for (const Case& c : {Case{"Pastry", true}, Case{"Crate", false}}) {
    Restart();
    Load("", R"(, {"name": "Crate", "position": [-10, 0.5, 2],
                 "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})");
    // Drops whatever loading logged, so the count below covers only the entry made here.
    log.Clear();
    Object(c.who).GetComponent<engine::Rigidbody>()->SetPosition({0, 0.5f, 0});
    Step(3, 0.02f);
    // One line after three steps shows that staying inside is not logged again.
    EXPECT_EQ(log.Count("Enter waypoint CheckpointA"), 1) << c.who << "\n" << log.Text();
    EXPECT_EQ(pastry->LastWaypoint(), c.takes ? &Checkpoint("CheckpointA") : nullptr) << c.who;
  }
}

TEST_F(WayPoint, ResetWithoutRegistrationsDoesNothing) {
  Load();
  Checkpoint("CheckpointA").Reset();
  Checkpoint("CheckpointA").Register(nullptr);
  EXPECT_TRUE(Checkpoint("CheckpointA").toResetOnDeath.empty());
}

TEST_F(WayPoint, AResetThatRegistersAgainRunsOnce) {
  // A registration made during a reset waits for the next respawn.
  Load();
  auto& a = Checkpoint("CheckpointA");
  auto* again = world().CreateGameObject("Again")->AddComponent<Again>();
  again->at = &a;
  a.Register(again);
  a.Reset();
  EXPECT_EQ(again->resets, 1);
  // The first registration stays in the list and the repeated one is added as a duplicate, hence
  // two.
  EXPECT_EQ(a.toResetOnDeath.size(), 2u);
}

}  // namespace
