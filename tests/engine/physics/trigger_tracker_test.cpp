/*
 * Checks how a list of touching collider pairs, given once per step, becomes enter, stay and exit
 * transitions. The tracker remembers the pairs of the step before, so each test feeds one tracker
 * a series of lists and compares the whole output, order included. Pairs can also be marked quiet,
 * and a collider can be forgotten between two updates.
 */
#include "engine/physics/trigger_tracker.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Writes the smaller id first in the tests below, and makes a trigger pair unless told otherwise.
ColliderPair P(uint32_t a, uint32_t b, bool trigger = true) {
  return {ColliderId{a}, ColliderId{b}, trigger};
}

// Runs one step without quiet pairs and returns just that step's transitions, since the output
// list is new each time.
std::vector<PairTransition> Advance(TriggerTracker& tracker, std::vector<ColliderPair> touching) {
  std::vector<PairTransition> out;
  tracker.Update(std::move(touching), out);
  return out;
}

TEST(TriggerTracker, EnterOnceStayEveryStepExitOnSeparation) {
  TriggerTracker tracker;
  EXPECT_EQ(Advance(tracker, {P(1, 2)}), (std::vector<PairTransition>{{ContactPhase::Enter, P(1, 2)}}));
  EXPECT_EQ(Advance(tracker, {P(1, 2)}), (std::vector<PairTransition>{{ContactPhase::Stay, P(1, 2)}}));
  EXPECT_EQ(Advance(tracker, {P(1, 2), P(1, 2)}),
            (std::vector<PairTransition>{{ContactPhase::Stay, P(1, 2)}}))
      << "duplicates (several manifolds) count once";
  EXPECT_EQ(Advance(tracker, {}), (std::vector<PairTransition>{{ContactPhase::Exit, P(1, 2)}}));
  EXPECT_TRUE(Advance(tracker, {}).empty());
}

TEST(TriggerTracker, TransitionsAreSortedByPairWhateverTheInputOrder) {
  TriggerTracker tracker;
  Advance(tracker, {P(3, 4), P(1, 5)});
  const auto out = Advance(tracker, {P(2, 9), P(1, 5), P(1, 2, false)});
  // The order is by ids, not by phase: the exit of 3-4 comes last because of its ids, and 1-2
  // comes first though it was passed last.
  EXPECT_EQ(out, (std::vector<PairTransition>{{ContactPhase::Enter, P(1, 2, false)},
                                              {ContactPhase::Stay, P(1, 5)},
                                              {ContactPhase::Enter, P(2, 9)},
                                              {ContactPhase::Exit, P(3, 4)}}));
}

TEST(TriggerTracker, ForgottenColliderExitsEvenWhenItIsBackAtOnce) {
  TriggerTracker tracker;
  Advance(tracker, {P(1, 2), P(2, 3), P(4, 5)});
  tracker.Forget(ColliderId{2});
  // Collider 2 is second in one pair and first in the other, and both go at once. Their exits are
  // not lost; they come out with the next update.
  EXPECT_EQ(tracker.Touching(), (std::vector<ColliderPair>{P(4, 5)}));
  EXPECT_EQ(Advance(tracker, {P(4, 5)}), (std::vector<PairTransition>{{ContactPhase::Exit, P(1, 2)},
                                                                      {ContactPhase::Exit, P(2, 3)},
                                                                      {ContactPhase::Stay, P(4, 5)}}));
  Advance(tracker, {P(1, 2)});
  tracker.Forget(ColliderId{1});
  // Both transitions concern the same pair, so ids cannot order them; the exit has to come first
  // or a listener would end up outside.
  EXPECT_EQ(Advance(tracker, {P(1, 2)}),
            (std::vector<PairTransition>{{ContactPhase::Exit, P(1, 2)}, {ContactPhase::Enter, P(1, 2)}}))
      << "disabled and enabled again between two steps: exit, then enter";
}

TEST(TriggerTracker, QuietPairsKeepTouchingWithoutStays) {
  TriggerTracker tracker;
  Advance(tracker, {P(1, 2, false), P(3, 4)});
  std::vector<PairTransition> out;
  const std::vector<ColliderPair> quiet = {P(1, 2, false)};
  // A quiet pair is still passed in the touching list; the extra list only holds back its stay.
  tracker.Update({P(1, 2, false), P(3, 4)}, out, quiet);
  EXPECT_EQ(out, (std::vector<PairTransition>{{ContactPhase::Stay, P(3, 4)}}));
  out.clear();
  tracker.Update({P(1, 2, false)}, out, quiet);
  EXPECT_EQ(out, (std::vector<PairTransition>{{ContactPhase::Exit, P(3, 4)}}))
      << "a quiet pair neither exits nor stays";
  EXPECT_EQ(Advance(tracker, {P(1, 2, false)}),
            (std::vector<PairTransition>{{ContactPhase::Stay, P(1, 2, false)}}))
      << "stays again once it moves, without a new enter";
  // The list is used again for several updates, so it is emptied to hold one step's transitions
  // only.
  out.clear();
  tracker.Update({P(5, 6)}, out, std::vector<ColliderPair>{P(5, 6)});
  EXPECT_EQ(out, (std::vector<PairTransition>{{ContactPhase::Exit, P(1, 2, false)},
                                              {ContactPhase::Enter, P(5, 6)}}))
      << "a quiet pair that was not touching enters";
}

TEST(TriggerTracker, TriggerFlagChangeIsAnExitAndAnEnter) {
  TriggerTracker tracker;
  Advance(tracker, {P(1, 2, false)});
  // The flag is part of what makes a pair the same. The ids match, yet the old pair ends and a new
  // one begins.
  EXPECT_EQ(Advance(tracker, {P(1, 2, true)}),
            (std::vector<PairTransition>{{ContactPhase::Exit, P(1, 2, false)},
                                         {ContactPhase::Enter, P(1, 2, true)}}));
}

}  // namespace
}  // namespace engine
