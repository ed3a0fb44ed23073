/*
 * Runs small coroutines on a component and checks when they resume, in what order, and what ends
 * them. Each coroutine notes its progress in a trace or a counter that the test owns and it holds
 * by reference, often with the frame number. StartCoroutine runs the body at once up to its first
 * real wait; after that, Step() moves the world on frame by frame and resumes it. The tests
 * compare the trace with exact frame numbers, so an extra Step() shifts the expected values.
 */
#include "engine/routines/routine.hpp"

#include <gtest/gtest.h>

#include "engine/core/error.hpp"
#include "engine/scene/component_type.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::Routine;

class Host : public engine::Component {};

class Routines : public tumbo_test::WorldTest {
 protected:
  // This initialiser runs while the fixture is constructed, so the base class must have a usable
  // world by then.
  Host* host = world().CreateGameObject("Host")->AddComponent<Host>();
  std::vector<std::string> trace;
};

// The trace is kept as a reference inside the suspended coroutine, so it must outlive the
// routine's last resumption.
Routine Timer(std::vector<std::string>& trace, float seconds) {
  trace.push_back("begin");
  co_await engine::WaitForSeconds{seconds};
  trace.push_back("end@" + std::to_string(engine::Time::frameCount()));
}

TEST_F(Routines, WaitsCountScaledTime) {
  struct Case {
    float seconds, timeScale;
    int frameOfEnd;  // 0.1 s frames; frames count from 1
  };
  // A wait ends in the first frame whose summed scaled time reaches it. For 0.25 s at scale 1 the
  // sums are 0.1, 0.2, 0.3, so it ends in frame 3. At scale 0.5 each frame adds 0.05, which takes
  // 5 frames.
  for (const Case c : {Case{0.25f, 1, 3}, Case{0.25f, 0.5f, 5}, Case{0, 1, 0}, Case{0.1f, 1, 1}}) {
    // Starts the frame count and the clock afresh for the case. The host has to be created again
    // in the new world.
    Restart();
    trace.clear();
    host = world().CreateGameObject("Host")->AddComponent<Host>();
    world().clock().SetTimeScale(c.timeScale);
    host->StartCoroutine(Timer(trace, c.seconds));
    if (c.frameOfEnd == 0) {
      // A zero timer continues at once.
      EXPECT_EQ(trace, (std::vector<std::string>{"begin", "end@0"}));
      continue;
    }
    Step(10, 0.1f);
    ASSERT_EQ(trace.size(), 2u) << c.seconds;
    EXPECT_EQ(trace[1], "end@" + std::to_string(c.frameOfEnd)) << c.seconds << " at scale " << c.timeScale;
  }
}

// The flag is taken by reference so that the predicates see the test change it while the routine
// is suspended.
Routine Frames(std::vector<std::string>& trace, const bool& flag) {
  trace.push_back("start");
  co_await engine::NextFrame{};
  trace.push_back("next@" + std::to_string(engine::Time::frameCount()));
  co_await engine::EndOfFrame{};
  trace.push_back("eof@" + std::to_string(engine::Time::frameCount()));
  co_await engine::WaitUntil{[&] { return flag; }};
  trace.push_back("until@" + std::to_string(engine::Time::frameCount()));
  co_await engine::WaitWhile{[&] { return !flag; }};  // already satisfied: continues at once
  trace.push_back("while@" + std::to_string(engine::Time::frameCount()));
}

TEST_F(Routines, FrameWaitsAndPredicates) {
  bool flag = false;
  // Moves to frame 1 first, so the routine starts in a running world and its next frame is 2.
  Step(1);
  host->StartCoroutine(Frames(trace, flag));
  // Runs frames 2 to 4. The first two waits both end in frame 2, and the predicate then stays
  // false through frame 4.
  Step(3);
  flag = true;
  Step(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"start", "next@2", "eof@2", "until@5", "while@5"}));
}

Routine Child(std::vector<std::string>& trace) {
  trace.push_back("child");
  co_await engine::NextFrame{};
  trace.push_back("child done");
}

Routine Parent(std::vector<std::string>& trace) {
  // Awaiting a routine starts it at once and continues here when it has finished, so the child's
  // first entry appears before any Step().
  co_await Child(trace);
  trace.push_back("parent done");
}

Routine Failing() {
  co_await engine::NextFrame{};
  throw engine::Error("routine broke");
}

TEST_F(Routines, NestedRoutinesAndErrors) {
  host->StartCoroutine(Parent(trace));
  host->StartCoroutine(Failing());
  EXPECT_EQ(trace, (std::vector<std::string>{"child"}));
  Step(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"child", "child done", "parent done"}));
  // The exception does not leave Step(). It ends that routine alone and is logged with the host's
  // name, while the parent started before it runs to its end.
  EXPECT_TRUE(log.ContainsError("Routine on Host failed: routine broke"));
  EXPECT_EQ(world().routines().Count(), 0u);
}

// Counts once at the start and once for each frame it is resumed in, so the counter shows exactly
// when it stopped.
Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await engine::NextFrame{};
  }
}

TEST_F(Routines, EndWithTheirObjectOrTheirRequesterOrByHandle) {
  int byHandle = 0, byDeactivation = 0, byDestruction = 0, byRequester = 0;
  Host* other = world().CreateGameObject("Other")->AddComponent<Host>();
  Host* requester = world().CreateGameObject("Requester")->AddComponent<Host>();
  engine::RoutineHandle h = host->StartCoroutine(Forever(byHandle));
  other->StartCoroutine(Forever(byDeactivation));
  Host* doomed = world().CreateGameObject("Doomed")->AddComponent<Host>();
  doomed->StartCoroutine(Forever(byDestruction));
  // Hosted by one object but requested by another component: the host stays alive, so only the
  // requester's end can stop this one.
  host->StartCoroutine(Forever(byRequester), requester);
  Step(2);
  EXPECT_TRUE(h.IsRunning());
  host->StopCoroutine(h);
  other->gameObject().SetActive(false);
  world().Destroy(&doomed->gameObject());
  world().Destroy(requester);
  Step(3);
  EXPECT_FALSE(h.IsRunning());
  // 1 tick at the start plus 2 from Step(2). The three frames after the stops must add none.
  EXPECT_EQ(byHandle, 3);
  EXPECT_EQ(byDeactivation, 3);
  EXPECT_EQ(byDestruction, 3);
  EXPECT_EQ(byRequester, 3);
  other->gameObject().SetActive(true);
  Step(1);
  EXPECT_EQ(byDeactivation, 3);  // a deactivated object's routines do not come back
  EXPECT_EQ(world().routines().Count(), 0u);
}

// The name is taken by value because the coroutine outlives the call. A reference to the temporary
// string made from the caller's literal would dangle after the first wait.
Routine Order(std::vector<std::string>& trace, std::string name) {
  for (int i = 0; i < 2; ++i) {
    co_await engine::NextFrame{};
    trace.push_back(name);
  }
}

TEST_F(Routines, ResumeInStartOrder) {
  for (const char* name : {"a", "b", "c"}) host->StartCoroutine(Order(trace, name));
  Step(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
}

}  // namespace
