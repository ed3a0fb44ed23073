/*
 * Checks when the waits of `GameActions` call back, counted in frames, and which values `IsNull`
 * takes as null. Routines start through `CoroutineHolder::HoldCoroutine` in the fixture's world
 * and advance only as `Step` runs frames. Callbacks write to locals of the test, so each check
 * compares a counter or flag before and after the frame that matters.
 */
#include "toolkit/core/game_actions.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/world.hpp"
#include "support/world_fixture.hpp"
#include "toolkit/core/coroutine_holder.hpp"

namespace {

using Oskavel::Tools::CoroutineHolder;
using Oskavel::Tools::GameActions;

// With frames of 0.25 s, 1.5 s takes 6 frames at scale 1. At scale 0.5 a frame counts for 0.125 s,
// so it takes 12.
struct TimerCase {
  const char* name;
  float time;
  float timeScale;
  int framesUntilCall;  // frames run after the start before the call; 0: at the start
};

class TimerTest : public tumbo_test::WorldTest, public testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTest, CallsOnTheFirstFrameThatReachesTheTime) {
  const TimerCase& c = GetParam();
  engine::Time::SetTimeScale(c.timeScale);
  // This frame passes before the timer starts and must not count: if it did, the call would come
  // one frame early and the zero check below would fail.
  Step(1, 0.25f);
  int calls = 0;
  (void)CoroutineHolder::HoldCoroutine(GameActions::Timer(c.time, [&] { ++calls; }));
  if (c.framesUntilCall == 0) {
    EXPECT_EQ(calls, 1);
    return;
  }
  // Stops one frame short: for 1.5 s at scale 1 that is 5 frames, or 1.25 s, so the next frame
  // must make the call. The three frames after it show that the call is not repeated.
  Step(c.framesUntilCall - 1, 0.25f);
  EXPECT_EQ(calls, 0);
  Step(1, 0.25f);
  EXPECT_EQ(calls, 1);
  Step(3, 0.25f);
  EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimerTest,
                         testing::Values(TimerCase{"Zero", 0, 1, 0}, TimerCase{"Negative", -1, 1, 0},
                                         TimerCase{"OneAndAHalf", 1.5f, 1, 6},
                                         TimerCase{"HalfTimeScale", 1.5f, 0.5f, 12}),
                         [](const testing::TestParamInfo<TimerCase>& info) {
                           return std::string(info.param.name);
                         });

using GameActionsTest = tumbo_test::WorldTest;

TEST_F(GameActionsTest, EachWaitCallsOnceAfterItsWait) {
  bool flag = false;
  struct WaitCase {
    const char* name;
    std::function<engine::Routine(std::function<void()>)> make;
    int framesBeforeCall;
  };
  const WaitCase cases[] = {
      {"WaitNull", [](auto cb) { return GameActions::WaitNull(cb); }, 1},
      {"WaitEndOfFrame", [](auto cb) { return GameActions::WaitEndOfFrame(cb); }, 1},
      {"WaitUntil", [&](auto cb) { return GameActions::WaitUntil([&] { return flag; }, cb); }, 3},
  };
  for (const WaitCase& c : cases) {
    flag = false;
    int calls = 0;
    const engine::RoutineHandle h = CoroutineHolder::HoldCoroutine(c.make([&] { ++calls; }));
    for (int i = 0; i < c.framesBeforeCall; ++i) {
      EXPECT_EQ(calls, 0) << c.name;
      // Set just before the last counted frame, so `WaitUntil` sees false in the first two frames
      // and true in the third. The other two waits don't read the flag.
      if (i == c.framesBeforeCall - 1) flag = true;
      Step();
    }
    EXPECT_EQ(calls, 1) << c.name;
    EXPECT_FALSE(h.IsRunning()) << c.name;
  }
}

// The predicate is true from the outset, so the data callback must run inside `HoldCoroutine`,
// with no frame stepped. The waits given a null callback must still finish: one frame of 1/60 s
// already exceeds the timer's 0.01 s.
TEST_F(GameActionsTest, DataCallbacksGetTheirDataAndMissingCallbacksEndQuietly) {
  std::string got;
  (void)CoroutineHolder::HoldCoroutine(GameActions::WaitUntil(
      [] { return true; }, [&](GameActions::Datas& d) { got = std::any_cast<std::string>(d.at(0)); },
      GameActions::Datas{std::string("crumb")}));
  EXPECT_EQ(got, "crumb");
  const engine::RoutineHandle timer = CoroutineHolder::HoldCoroutine(GameActions::Timer(0.01f, nullptr));
  const engine::RoutineHandle next = CoroutineHolder::HoldCoroutine(GameActions::WaitNull(nullptr));
  Step(2);
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_FALSE(next.IsRunning());
  EXPECT_FALSE(log.ContainsError(""));
}

// A predicate too large for the callable's inline buffer lives on the heap;
// the wait must own exactly one copy of it.
TEST_F(GameActionsTest, LargePredicatesAreWaitedOnAndFreedOnce) {
  const std::string name(64, 'x');
  int polls = 0;
  bool done = false;
  // The third poll is the first to pass, so the predicate has to survive between frames. Comparing
  // the two captured strings also checks that they are still intact by then.
  const engine::RoutineHandle h = CoroutineHolder::HoldCoroutine(GameActions::WaitUntil(
      [name, &polls, copy = name] { return ++polls > 2 && name == copy; }, [&] { done = true; }));
  Step(4);
  EXPECT_TRUE(done);
  EXPECT_FALSE(h.IsRunning());
}

// The folder is declared before the world, so it is removed only after the world is gone. The same
// handle is tested alive and again after its object is destroyed and a frame has run.
TEST(GameActionsIsNull, DefaultValuesAndDeadHandles) {
  tumbo_test::TempDir dir;
  auto world = std::make_unique<engine::World>(engine::WorldSettings{.contentRoot = dir.path()});
  engine::GameObject* object = world->CreateGameObject("Live");
  const engine::Handle<engine::GameObject> handle(object);
  EXPECT_TRUE(GameActions::IsNull(0));
  EXPECT_FALSE(GameActions::IsNull(7));
  EXPECT_TRUE(GameActions::IsNull(std::string()));
  EXPECT_FALSE(GameActions::IsNull(std::string("x")));
  EXPECT_TRUE(GameActions::IsNull(static_cast<int*>(nullptr)));
  EXPECT_TRUE(GameActions::IsNull(std::function<void()>()));
  EXPECT_TRUE(GameActions::IsNull(engine::Handle<engine::GameObject>()));
  EXPECT_FALSE(GameActions::IsNull(handle));
  world->Destroy(object);
  world->Frame(0.01f);
  EXPECT_TRUE(GameActions::IsNull(handle)) << "a handle to a destroyed object reads none";
  EXPECT_FALSE(GameActions::IsNull(-1)) << "no hash-code test";
}

}  // namespace
