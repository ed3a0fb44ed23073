/*
 * Checks how CoroutineHolder calls its registered tasks once per frame, and what happens to the
 * list when tasks end, throw or change it during the walk. The fixture owns the tasks and each
 * logs its name when run, so a test holds tasks, steps the world and compares the log and the
 * registered names. Further tests cover tasks tied to a component, loss of the runner, scene loads
 * and quitting.
 */
#include "toolkit/core/coroutine_holder.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/world_fixture.hpp"

namespace {

using Oskavel::Tools::CoroutineHolder;
using Oskavel::Tools::Poolable;

/// How the tests make tasks: from an operation pointer, with the operation
/// known at compile time, or alternating the two (so runs of one kind break).
enum class Made { Stored, Direct, Alternating };

class RunnerTest : public tumbo_test::WorldTest {
 public:
  struct Task {
    RunnerTest* test = nullptr;
    std::string name;
    std::function<bool()> body;
    bool direct = false;
    // Logs before running the body, so a task that throws still shows in calls. Without a body it
    // returns true and stays registered.
    bool Run() {
      test->calls.push_back(name);
      return body ? body() : true;
    }
    [[nodiscard]] Poolable pool() {
      // Both forms name the same owner and operation, so one can release what the other
      // registered.
      return direct ? Poolable::Of<&Task::Run>(this) : Poolable(this, &Task::Run);
    }
  };

  Task& Add(const std::string& name) {
    // Alternating looks at the count before the push: the first task is stored, the second direct,
    // the third stored.
    const bool direct = made == Made::Direct || (made == Made::Alternating && tasks.size() % 2 == 1);
    tasks.push_back(Task{this, name, nullptr, direct});
    return tasks.back();
  }
  // An unknown name is added, so a misspelt one gives a new task rather than an error.
  Task& Get(const std::string& name) {
    for (Task& t : tasks) {
      if (t.name == name) return t;
    }
    return Add(name);
  }
  std::vector<std::string> Registered() const {
    std::vector<std::string> out;
    for (const Poolable& p : CoroutineHolder::enumerators())
      out.push_back(static_cast<const Task*>(p.owner())->name);
    return out;
  }

  // A deque, because poolables point at the tasks and push_back on a deque leaves existing
  // elements where they are; a vector could move them.
  std::deque<Task> tasks;
  std::vector<std::string> calls;
  Made made = Made::Stored;
};

TEST_F(RunnerTest, RegistersOnceAndReleasesByOwnerAndOperation) {
  Task& a = Add("a");
  // Four holds leave one entry: the second and third repeat the same owner and operation, and the
  // empty poolable is ignored.
  CoroutineHolder::HoldPoolable(a.pool());
  CoroutineHolder::HoldPoolable(Poolable(&a, &Task::Run));
  CoroutineHolder::HoldPoolable(Poolable::Of<&Task::Run>(&a));
  CoroutineHolder::HoldPoolable(Poolable());
  EXPECT_EQ(Registered(), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(CoroutineHolder::ReleasePoolable(Poolable::Of<&Task::Run>(&a)));
  EXPECT_FALSE(CoroutineHolder::ReleasePoolable(a.pool()));
  EXPECT_TRUE(CoroutineHolder::enumerators().empty());
  ASSERT_NE(engine::GameObject::Find("[SINGLETON]Oskavel.Tools.CoroutineHolder"), nullptr);
}

class Asker : public engine::Component {};

TEST_F(RunnerTest, TasksEndUncalledWithTheComponentThatAskedForThem) {
  Asker* asker = world().CreateGameObject("Asker")->AddComponent<Asker>();
  Task& owned = Add("owned");
  Task& free = Add("free");
  {
    CoroutineHolder::RequestedBy scope(asker);
    CoroutineHolder::HoldPoolable(owned.pool());
  }
  CoroutineHolder::HoldPoolable(free.pool());
  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"owned", "free"}));
  world().Destroy(&asker->gameObject());
  Step();  // destroyed at the end of this frame
  calls.clear();
  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"free"}));
  EXPECT_EQ(Registered(), (std::vector<std::string>{"free"}));
}

// arrange sets the task bodies before anything is held; remaining is both the registered order
// after the first frame and the exact calls of the second.
struct WalkCase {
  const char* name;
  std::vector<std::string> registered;
  std::function<void(RunnerTest& t)> arrange;
  std::vector<std::string> firstFrame;
  std::vector<std::string> remaining;
};

class RunnerWalk : public RunnerTest, public testing::WithParamInterface<std::tuple<WalkCase, Made>> {};

TEST_P(RunnerWalk, CallsEachTaskOnceAndRemovesTheRightOne) {
  const WalkCase& c = std::get<0>(GetParam());
  // Must come before the tasks are added, since Add reads it to choose each task's kind.
  made = std::get<1>(GetParam());
  for (const std::string& n : c.registered) Add(n);
  c.arrange(*this);
  for (const std::string& n : c.registered) CoroutineHolder::HoldPoolable(Get(n).pool());
  Step();
  EXPECT_EQ(calls, c.firstFrame);
  EXPECT_EQ(Registered(), c.remaining);
  calls.clear();
  // The bodies run again here, so they must be harmless when repeated: releasing a task already
  // gone or holding one already held changes nothing.
  Step();
  EXPECT_EQ(calls, c.remaining) << "the next frame calls exactly the tasks that stayed";
}

Poolable PoolOf(RunnerTest& t, const char* name) { return t.Get(name).pool(); }

const WalkCase kWalkCases[] = {
    WalkCase{"FalseIsRemoved",
             {"a", "b", "c"},
             [](RunnerTest& t) { t.Get("b").body = [] { return false; }; },
             {"a", "b", "c"},
             {"a", "c"}},
    WalkCase{"ErrorIsRemovedSilently",
             {"a", "b", "c"},
             [](RunnerTest& t) { t.Get("a").body = []() -> bool { throw engine::Error("task failed"); }; },
             {"a", "b", "c"},
             {"b", "c"}},
    WalkCase{"ReleasingItselfSkipsNothing",
             {"a", "b", "c"},
             [](RunnerTest& t) {
               // c moves up one place while b is running, and must still be called in this frame.
               t.Get("b").body = [&t] {
                 CoroutineHolder::ReleasePoolable(PoolOf(t, "b"));
                 return true;
               };
             },
             {"a", "b", "c"},
             {"a", "c"}},
    WalkCase{"ReleasingAnEarlierTaskRepeatsNothing",
             {"a", "b", "c", "d"},
             [](RunnerTest& t) {
               // Removing a shifts b, c and d forward by one; c must not run twice and d must
               // still run.
               t.Get("c").body = [&t] {
                 CoroutineHolder::ReleasePoolable(PoolOf(t, "a"));
                 return true;
               };
             },
             {"a", "b", "c", "d"},
             {"b", "c", "d"}},
    WalkCase{"FalseAfterReleasingAnEarlierTaskRemovesOnlyItself",
             {"a", "b", "c"},
             [](RunnerTest& t) {
               // b has moved from the second place to the first by the time it returns false;
               // removing by the old place would drop c instead.
               t.Get("b").body = [&t] {
                 CoroutineHolder::ReleasePoolable(PoolOf(t, "a"));
                 return false;
               };
             },
             {"a", "b", "c"},
             {"c"}},
    WalkCase{"FalseAfterBeingHeldAgainRemovesItFromItsNewPlace",
             {"a", "b", "c"},
             [](RunnerTest& t) {
               // The order becomes a, c, b during the call. The false result must remove b from
               // the end, and b must not be called again there.
               t.Get("b").body = [&t] {
                 CoroutineHolder::ReleasePoolable(PoolOf(t, "b"));
                 CoroutineHolder::HoldPoolable(PoolOf(t, "b"));
                 return false;
               };
             },
             {"a", "b", "c"},
             {"a", "c"}},
    WalkCase{"ReleasingALaterTaskSkipsIt",
             {"a", "b", "c"},
             [](RunnerTest& t) {
               t.Get("a").body = [&t] {
                 CoroutineHolder::ReleasePoolable(PoolOf(t, "c"));
                 return true;
               };
             },
             {"a", "b"},
             {"a", "b"}},
    WalkCase{"AddedTaskRunsInTheSameWalk",
             {"a", "b"},
             [](RunnerTest& t) {
               // Creates the task without holding it: late is not in registered, so a's body is
               // what adds it.
               t.Get("late");
               t.Get("a").body = [&t] {
                 CoroutineHolder::HoldPoolable(PoolOf(t, "late"));
                 return true;
               };
             },
             {"a", "b", "late"},
             {"a", "b", "late"}},
    WalkCase{"ErrorInTheMiddleOfARun",
             {"a", "b", "c", "d"},
             [](RunnerTest& t) { t.Get("c").body = []() -> bool { throw engine::Error("task failed"); }; },
             {"a", "b", "c", "d"},
             {"a", "b", "d"}}};

// kMade is indexed by the enum's value, so its order must follow Made. The first case with
// Made::Stored is named FalseIsRemovedStored.
std::string WalkCaseName(const testing::TestParamInfo<std::tuple<WalkCase, Made>>& info) {
  static const char* const kMade[] = {"Stored", "Direct", "Alternating"};
  return std::string(std::get<0>(info.param).name) + kMade[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Cases, RunnerWalk,
                         testing::Combine(testing::ValuesIn(kWalkCases),
                                          testing::Values(Made::Stored, Made::Direct, Made::Alternating)),
                         WalkCaseName);

TEST_F(RunnerTest, DestroyedRunnerIsRebuiltByTheNextTask) {
  Task& a = Add("a");
  CoroutineHolder::HoldPoolable(a.pool());
  CoroutineHolder* first = CoroutineHolder::Instance();
  Step();
  ASSERT_EQ(calls.size(), 1u);
  world().Destroy(&first->gameObject());
  Step();
  EXPECT_FALSE(CoroutineHolder::running());
  calls.clear();
  Step();
  EXPECT_TRUE(calls.empty()) << "without a runner nothing is dispatched";
  // Holding b brings the runner back, and a runs too: its entry outlived the destroyed runner.
  CoroutineHolder::HoldPoolable(Add("b").pool());
  EXPECT_TRUE(CoroutineHolder::running());
  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

// Counts once when started and once per resumed frame. ticks is held by reference, so it must
// outlive the routine.
engine::Routine Forever(int& ticks) {
  while (true) {
    ++ticks;
    co_await engine::NextFrame{};
  }
}

TEST_F(RunnerTest, HeldRoutinesSurviveSceneLoadsAndStopByHandle) {
  content.Write("scenes/Next.json", R"({"objects": [{"name": "Floor"}]})");
  int ticks = 0;
  engine::RoutineHandle handle = CoroutineHolder::HoldCoroutine(Forever(ticks));
  world().scenes().LoadScene("Next");
  Step(3);
  // One tick when the routine starts plus one for each of the three frames, with the scene change
  // in between.
  EXPECT_EQ(ticks, 4);
  EXPECT_NE(engine::GameObject::Find("Floor"), nullptr);
  CoroutineHolder::Instance()->StopCoroutine(handle);
  Step(2);
  EXPECT_EQ(ticks, 4);
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RunnerTest, QuitLeavesNoRunnerToMake) {
  CoroutineHolder::HoldPoolable(Add("a").pool());
  world().Quit();
  world().Destroy(&CoroutineHolder::Instance()->gameObject());
  Step();
  calls.clear();
  int ticks = 0;
  const engine::RoutineHandle handle = CoroutineHolder::HoldCoroutine(Forever(ticks));
  EXPECT_FALSE(handle.IsRunning());
  CoroutineHolder::HoldPoolable(Add("b").pool());
  Step();
  // Zero shows the routine was not even started, since its first tick comes before its first wait.
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(engine::GameObject::Find("[SINGLETON]Oskavel.Tools.CoroutineHolder"), nullptr);
  Restart();
  EXPECT_TRUE(CoroutineHolder::enumerators().empty()) << "a new world starts with no tasks";
  EXPECT_NE(CoroutineHolder::Instance(), nullptr) << "and forgets the quit";
}

}  // namespace
