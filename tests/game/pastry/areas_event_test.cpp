/*
 * Flies the pastry into and out of a trigger area and counts the enter and exit events it plays.
 * An entry can depend on the direction of motion, on the time spent inside, or on both, and an
 * exit is played only if the entry was. The steps last 0.02 s, so a dwell time can be followed
 * step by step. The last tests make the pastry's collider vanish or change inside the area, which
 * has to count as leaving.
 */
#include <gtest/gtest.h>

#include "game/pastry/area_event.hpp"
#include "game/pastry/areas_fixture.hpp"

namespace {

using engine::Vector3;
using Oskavel::TumboKruffel::AreaEvent;
using Strings = std::vector<std::string>;

// An area in mid-air, away from the level's other volumes.
constexpr Vector3 kAt{-10, 5, 0};
// Seven units above the area's centre. The tallest area placed there is 3 high and ends at y =
// 6.5, so moving here always means leaving.
constexpr Vector3 kAway{-10, 12, 0};

// The extra fields are pasted in after the onExit list, so a non-empty text must begin with a
// comma. The default size reaches one unit from the centre on each side.
std::string Area(const std::string& fields, Vector3 size = {2, 2, 2}) {
  return tumbo_test::Volume("Area", kAt, size,
                            R"({"type": "AreaEvent", "onEnter": [)" + tumbo_test::SelectorTo("enter") +
                                R"(], "onExit": [)" + tumbo_test::SelectorTo("exit") + "]" + fields + "}");
}

class Areas : public tumbo_test::AreaLevel {
 protected:
  // Looks the component up on each call, because a restart and a new load replace the object and a
  // kept reference would dangle.
  AreaEvent& area() { return *Object("Area").GetComponent<AreaEvent>(); }
};

TEST_F(Areas, WithoutConditionsEveryEntryFiresAndEveryLeaveAfterItFiresExit) {
  Load("", Area(""));
  for (int pass = 1; pass <= 2; ++pass) {
    Fly(kAt);
    // Stays for several steps although one entry is expected, which shows that remaining inside
    // does not fire again.
    Step(3, 0.02f);
    EXPECT_EQ(Played("enter"), pass);
    EXPECT_TRUE(area().entered());
    Fly(kAway);
    Step(2, 0.02f);
    EXPECT_EQ(Played("exit"), pass);
    EXPECT_FALSE(area().entered());
  }
  EXPECT_EQ(recorder->played, (Strings{"enter", "exit", "enter", "exit"}));
}

TEST_F(Areas, TheSideTestComparesTheMotionWithTheRequiredDirection) {
  struct Case {
    const char* label;
    Vector3 direction;
    float angle;
    Vector3 velocity;
    bool fires;
  };
  // The required direction is the side the pastry comes from, so it is compared with the reversed
  // velocity. For (-2, 0, 1.9) the angle is atan(1.9 / 2), about 43.5 degrees, and passes a limit
  // of 45; with 2.1 it is about 46.4 and fails. An angle equal to the limit passes, and without a
  // usable motion or direction the test is skipped.
  const Case cases[] = {
      {"coming from +x, moving -x", {1, 0, 0}, 90, {-2, 0, 0}, true},
      {"moving +x, the wrong way", {1, 0, 0}, 90, {2, 0, 0}, false},
      {"at rest", {1, 0, 0}, 90, {0, 0, 0}, true},
      {"slower than 1e-5 counts as at rest", {1, 0, 0}, 90, {5e-6f, 0, 0}, true},
      {"square to it: the angle equals the limit", {1, 0, 0}, 90, {0, 0, 2}, true},
      {"within 45 degrees", {1, 0, 0}, 45, {-2, 0, 1.9f}, true},
      {"beyond 45 degrees", {1, 0, 0}, 45, {-2, 0, 2.1f}, false},
      {"the direction is normalised", {5, 0, 0}, 45, {-2, 0, 1.9f}, true},
      {"a zero direction lets everything in", {0, 0, 0}, 10, {2, 0, 0}, true},
  };
  for (const Case& c : cases) {
    Restart();
    Load("", Area(R"(, "sidedTrigger": true, "directionnalTrigger": )" + tumbo_test::Json(c.direction) +
                  R"(, "angleTrigger": )" + std::to_string(c.angle)));
    Fly(kAt, c.velocity);
    Step(2, 0.02f);
    EXPECT_EQ(Played("enter"), c.fires ? 1 : 0) << c.label;
    Fly(kAway);
    Step(2, 0.02f);
    EXPECT_EQ(Played("exit"), c.fires ? 1 : 0) << c.label << ": exit only after a fired entry";
  }
}

TEST_F(Areas, WithoutTheSideFlagTheDirectionIsIgnored) {
  // This motion along +x with an angle of 0 would be refused if the side test ran.
  Load("", Area(R"(, "directionnalTrigger": [1, 0, 0], "angleTrigger": 0)"));
  Fly(kAt, {2, 0, 0});
  Step(2, 0.02f);
  EXPECT_EQ(Played("enter"), 1);
}

TEST_F(Areas, TheDwellTimeFiresOnTheStepItReachesTheLimit) {
  // The entry step counts nothing; each later step inside adds 0.02 s.
  struct Case {
    float limit;
    int steps;
    int fired;
  };
  // A limit of 0.03 s is not met after two steps (0.02) but is after three (0.04); 0.09 needs six
  // steps (0.10). The non-zero limits lie between multiples of 0.02, so rounding cannot decide a
  // case. The run of 40 steps shows that the area fires once per stay.
  const Case cases[] = {{0, 1, 1},     {0.03f, 2, 0}, {0.03f, 3, 1},
                        {0.09f, 5, 0}, {0.09f, 6, 1}, {0.09f, 40, 1}};
  for (const Case& c : cases) {
    Restart();
    Load("", Area(R"(, "timedTrigger": true, "timeToTrigger": )" + std::to_string(c.limit)));
    Fly(kAt);
    Step(c.steps, 0.02f);
    EXPECT_EQ(Played("enter"), c.fired) << c.limit << " s after " << c.steps << " steps";
  }
}

TEST_F(Areas, LeavingBeforeTheDwellLimitFiresNothingAndTheNextStayCountsFromZero) {
  Load("", Area(R"(, "timedTrigger": true, "timeToTrigger": 0.09)"));
  Fly(kAt);
  // Four steps count 0.06 s, short of the limit of 0.09.
  Step(4, 0.02f);
  Fly(kAway);
  Step(2, 0.02f);
  EXPECT_EQ(recorder->played, Strings{});
  EXPECT_EQ(area().timeEntered(), 0);
  Fly(kAt);
  // Five steps of the new stay count 0.08 s. Had the first 0.06 been kept, the sum of 0.14 would
  // have fired by now.
  Step(5, 0.02f);
  EXPECT_EQ(Played("enter"), 0) << "0.06 s of the first stay are forgotten";
  Step(1, 0.02f);
  EXPECT_EQ(Played("enter"), 1);
  Fly(kAway);
  Step(2, 0.02f);
  EXPECT_EQ(recorder->played, (Strings{"enter", "exit"}));
}

TEST_F(Areas, ADwellThatEndsOnTheWrongSideNeverFiresInThatStay) {
  Load("", Area(R"(, "timedTrigger": true, "timeToTrigger": 0.03, "sidedTrigger": true,
                   "directionnalTrigger": [1, 0, 0])",
                {6, 2, 2}));
  Fly(kAt, {1, 0, 0});
  // The time passes 0.03 s on the third step, while the pastry still moves along +x. The area is 6
  // wide so that the pastry stays inside through the later reversal.
  Step(4, 0.02f);
  EXPECT_EQ(Played("enter"), 0) << "moving the wrong way when the time was reached";
  // The pastry now moves the right way, but the side was already judged when the time was reached
  // and is not judged again before the pastry leaves.
  body->SetVelocity({-1, 0, 0});
  Step(10, 0.02f);
  EXPECT_EQ(Played("enter"), 0) << "staying longer does nothing more";
}

TEST_F(Areas, AnyColliderLeavingClearsTheDwellTime) {
  Load("", Area(R"(, "timedTrigger": true, "timeToTrigger": 0.09)", {3, 3, 3}) +
               R"(, {"name": "Crate", "position": [-10, 5.8, 0],
                    "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]})");
  // The pastry sits low in the area and the crate high, so both are inside together. The crate has
  // no gravity and stays until it is moved.
  Fly({-10, 4.4f, 0});
  Step(4, 0.02f);
  EXPECT_GT(area().timeEntered(), 0.05f);
  Object("Crate").GetComponent<engine::Rigidbody>()->SetPosition({-10, 20, 0});
  Step(1, 0.02f);
  EXPECT_EQ(area().timeEntered(), 0) << "the crate left";
  // The pastry never left, but its time restarted with the crate's exit: three more steps give
  // 0.06 s, and the next two give 0.10 and pass the limit.
  Step(3, 0.02f);
  EXPECT_EQ(Played("enter"), 0);
  Step(2, 0.02f);
  EXPECT_EQ(Played("enter"), 1);
}

// The pastry stops touching every volume when its collider is disabled or
// its object hidden, so a fired area sees it leave.
TEST_F(Areas, ADeadOrHiddenPastryLeavesAFiredArea) {
  struct Case {
    const char* label;
    int how;
  };
  const Case cases[] = {
      {"death in the dead zone", 0},
      {"forced death", 1},
      {"hidden", 2},
  };
  for (const Case& c : cases) {
    Restart();
    Load("", tumbo_test::Volume("Area", {60, 1.5f, 0}, {6, 3, 6},
                                R"({"type": "AreaEvent", "onEnter": [)" + tumbo_test::SelectorTo("enter") +
                                    R"(], "onExit": [)" + tumbo_test::SelectorTo("exit") + "]}"));
    Place({60, 2.5f, 0});
    Step(1, 0.02f);
    ASSERT_EQ(Played("enter"), 1) << c.label;
    // Three ways to lose the collider while inside a fired area. Each has to play the exit exactly
    // once and clear the entered state, or the next entry would start from a stale one.
    if (c.how == 0) DieInDeadZone();
    if (c.how == 1) pastry->ForceDeath();
    if (c.how == 2) pastry->gameObject().SetActive(false);
    Step(2, 0.02f);
    EXPECT_EQ(Played("exit"), 1) << c.label;
    EXPECT_FALSE(area().entered()) << c.label;
  }
}

TEST_F(Areas, SwitchingThePastrysColliderLeavesAndEntersTheSameArea) {
  Load("", Area(""));
  Fly(kAt);
  Step(2, 0.02f);
  // Within one step the area loses the old collider and gains the new one, in that order, so the
  // list gets an exit and then an enter, and the pastry still counts as inside. Going back to the
  // mesh adds the same two events, and flying away adds the last exit.
  pastry->SetColliderSphere();
  Step(1, 0.02f);
  EXPECT_EQ(recorder->played, (Strings{"enter", "exit", "enter"}));
  EXPECT_TRUE(area().entered());
  pastry->SetColliderMesh();
  Step(1, 0.02f);
  Fly(kAway);
  Step(2, 0.02f);
  EXPECT_EQ(recorder->played, (Strings{"enter", "exit", "enter", "exit", "enter", "exit"}));
}

}  // namespace
