/*
 * Loads doors or a lamp beside the component under test, steps the physics and reads which objects
 * are active. The first tests fly the pastry into a trigger box that switches two doors, at once
 * or after a delay, and then reset it directly or by a respawn. The later ones count the physics
 * steps until a timer deactivates the lamp. The extra objects are JSON pieces that start with a
 * comma, because Load appends them to the level's object list.
 */
#include <gtest/gtest.h>

#include "game/pastry/areas_fixture.hpp"
#include "game/pastry/auto_disable_after_trigger.hpp"
#include "game/pastry/enable_game_object_area.hpp"

namespace {

using engine::Vector3;
using Oskavel::TumboKruffel::AutoDisableAfterTrigger;
using Oskavel::TumboKruffel::EnableGameObject_Area;

// kAt is the centre of the trigger boxes, which are 2 wide and so reach from y 4 to 6. kAway lies
// 7 above it, clear of the box, so that a step there ends the contact.
constexpr Vector3 kAt{-10, 5, 0};
constexpr Vector3 kAway{-10, 12, 0};

// DoorA starts active, DoorB inactive; the targets list has an empty entry.
constexpr const char* kDoors =
    R"(, {"name": "DoorA", "id": "doorA"}, {"name": "DoorB", "id": "doorB", "active": false})";

// `setting` goes in as JSON text and `delay` as a number of seconds. "area" names checkpoint A, so
// a respawn there resets the doors. The null between the two doors must be skipped without keeping
// DoorB from being switched.
std::string Hider(const std::string& setting, float delay) {
  return tumbo_test::Volume("Hider", kAt, {2, 2, 2},
                            R"({"type": "EnableGameObject_Area", "targets": ["doorA", null, "doorB"],
                                "setTargetsActive": ")" +
                                setting + R"(", "timeBeforeDisable": )" + std::to_string(delay) +
                                R"(, "area": "cpA"})") +
         kDoors;
}

class ShowHide : public tumbo_test::AreaLevel {
 protected:
  [[nodiscard]] std::pair<bool, bool> Doors() {
    return {Object("DoorA").activeSelf(), Object("DoorB").activeSelf()};
  }
  // Stands the pastry inside checkpoint A's trigger, so that a later death respawns it there.
  // Tests of the respawn call this before they fly to the hider. A failed ASSERT leaves only this
  // helper, not the test that called it.
  void EnterCheckpointA() {
    Place({0, 0.5f, 0});
    Step(2, 0.02f);
    ASSERT_EQ(pastry->LastWaypoint(), &Checkpoint("CheckpointA"));
  }
  EnableGameObject_Area& hider() { return *Object("Hider").GetComponent<EnableGameObject_Area>(); }
};

TEST_F(ShowHide, EnteringAppliesTheSettingAtOnceAndAResetItsOpposite) {
  struct Case {
    const char* setting;
    float delay;
    std::pair<bool, bool> entered;
    std::pair<bool, bool> reset;
  };
  // The doors start as {true, false}. "True" makes that {true, true} on entry and {false, false}
  // on reset, while "Unchange" leaves it alone both times. The delays 0 and -1 both act within the
  // one step after the entry.
  const Case cases[] = {{"True", 0, {true, true}, {false, false}},
                        {"False", -1, {false, false}, {true, true}},
                        {"Unchange", 0, {true, false}, {true, false}}};
  for (const Case& c : cases) {
    Restart();
    Load("", Hider(c.setting, c.delay));
    Fly(kAt);
    Step(1, 0.02f);
    EXPECT_EQ(Doors(), c.entered) << c.setting;
    hider().Reset();
    EXPECT_EQ(Doors(), c.reset) << c.setting;
  }
}

// The crate rests in the middle of the hider's box while the pastry stays at its start near x -6.
// The doors must keep their authored states, active and inactive.
TEST_F(ShowHide, OnlyThePastrySwitches) {
  Load("", Hider("False", 0) + R"(, {"name": "Crate", "position": [-10, 5, 0],
                                     "components": [{"type": "Rigidbody", "useGravity": false},
                                                    {"type": "BoxCollider"}]})");
  Step(2, 0.02f);
  EXPECT_EQ(Doors(), std::make_pair(true, false));
}

TEST_F(ShowHide, ADelayedHideComesBackOnRespawnAndAnotherEntryRestartsIt) {
  Load(R"(, "respawnDelay": 0.5)", Hider("False", 2));
  EnterCheckpointA();
  Fly(kAt);
  Run(1.9f);
  EXPECT_TRUE(Object("DoorA").activeSelf()) << "not yet";
  Run(0.2f);
  EXPECT_FALSE(Object("DoorA").activeSelf()) << "2 s after the entry";
  pastry->ForceDeath();
  // 0.6 s is longer than the respawnDelay of 0.5 s, so the respawn has happened by the next line.
  Run(0.6f);
  EXPECT_TRUE(Object("DoorA").activeSelf()) << "the respawn at the checkpoint reset it";
  EXPECT_TRUE(Object("DoorB").activeSelf()) << "the opposite of False";

  Fly(kAt);
  Run(1);
  // One step outside lets the physics see the pastry leave. Without it the next Fly to the same
  // place would be no new entry, and the delay would not start again.
  Fly(kAway);
  Step(1, 0.02f);
  Fly(kAt);
  Run(1.5f);
  EXPECT_TRUE(Object("DoorA").activeSelf()) << "2.5 s after the first entry, 1.5 s after the second";
  Run(0.6f);
  EXPECT_FALSE(Object("DoorA").activeSelf());
}

// The respawn activates the doors 0.5 s after the death, but the switch still falls due 2 s after
// the entry. The runs add up to 0.2 + 0.6 + 1.3 = 2.1 s, so DoorA is inactive again at the end.
TEST_F(ShowHide, AResetLeavesAPendingDelayedSwitchRunning) {
  Load(R"(, "respawnDelay": 0.5)", Hider("False", 2));
  EnterCheckpointA();
  Fly(kAt);
  Run(0.2f);
  pastry->ForceDeath();
  Run(0.6f);
  EXPECT_TRUE(hider().switchPending()) << "the respawn reset the doors but kept the switch";
  Run(1.3f);
  EXPECT_FALSE(Object("DoorA").activeSelf());
  EXPECT_FALSE(hider().switchPending());
}

// The timer is authored inactive, so its count begins when a test activates it. `more` follows the
// number directly and must therefore start with a comma.
std::string Disabler(int steps, const std::string& more = "") {
  return R"(, {"name": "Lamp", "id": "lamp"}, {"name": "Timer", "active": false,
               "components": [{"type": "AutoDisableAfterTrigger", "toDisable": "lamp", "fixedUpdateQt": )" +
         std::to_string(steps) + more + "}]}";
}

TEST_F(ShowHide, AutoDisableDeactivatesOnTheCountedPhysicsStepAfterEachEnabling) {
  struct Case {
    int fixedUpdateQt;
    int activeUntil;    // steps after enabling during which the target stays
    bool flag = false;  // autoDisableAfterFixedUpdate: stored, read by nothing
  };
  // The target goes on step fixedUpdateQt, with 0 acting like 1: a count of 3 leaves the lamp on
  // for 2 steps and switches it off on the third.
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{3, 2}, Case{10, 9}, Case{3, 2, true}}) {
    Restart();
    Load("", Disabler(c.fixedUpdateQt, c.flag ? R"(, "autoDisableAfterFixedUpdate": true)" : ""));
    // The second pass shows that enabling the timer starts the count from the beginning instead of
    // going on from the last one.
    for (int pass = 0; pass < 2; ++pass) {
      Object("Lamp").SetActive(true);
      Object("Timer").SetActive(true);
      Step(c.activeUntil, 0.02f);
      EXPECT_TRUE(Object("Lamp").activeSelf()) << c.fixedUpdateQt << " pass " << pass;
      Step(1, 0.02f);
      EXPECT_FALSE(Object("Lamp").activeSelf()) << c.fixedUpdateQt << " pass " << pass;
      Object("Timer").SetActive(false);
    }
  }
}

TEST_F(ShowHide, AutoDisableDeactivatesWhenThePastryEnters) {
  // The Disabler only supplies the lamp here, as its timer stays inactive. A count of 1000 is far
  // beyond the few steps taken, so the deactivation can only come from the entry.
  Load("", Disabler(1000) + tumbo_test::Volume("Gate", kAt, {2, 2, 2},
                                               R"({"type": "AutoDisableAfterTrigger", "toDisable": "lamp",
                                                   "fixedUpdateQt": 1000})"));
  Step(3, 0.02f);
  EXPECT_TRUE(Object("Lamp").activeSelf());
  Fly(kAt);
  Step(1, 0.02f);
  EXPECT_FALSE(Object("Lamp").activeSelf());
}

TEST_F(ShowHide, AutoDisableWithoutATargetIsReportedAtLoad) {
  Load("", R"(, {"name": "Forgotten", "components": [{"type": "AutoDisableAfterTrigger",
                                                      "autoDisableAfterFixedUpdate": true}]})");
  EXPECT_TRUE(log.ContainsError("Target to disable not set on AutoDisableAfterTrigger Forgotten"))
      << log.Text();
  auto* timer = Object("Forgotten").GetComponent<AutoDisableAfterTrigger>();
  EXPECT_TRUE(timer->autoDisableAfterFixedUpdate);
  Step(3, 0.02f);
  // Load already takes one step after loading the scene, which with the three here makes 4.
  EXPECT_EQ(timer->time(), 4) << "it keeps counting with nothing to deactivate";
}

}  // namespace
