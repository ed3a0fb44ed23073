/*
 * Checks a queue of shared items that orders itself by the items' own comparison: the lowest
 * number comes out first, and equal ones in the order they were pushed.
 */
#include "toolkit/math/priority_queue.hpp"

#include <gtest/gtest.h>

#include <string>

namespace Oskavel::Tools {
namespace {

struct Job : IPrioritizable<Job> {
  Job(int priority, std::string name) : priority(priority), name(std::move(name)) {}
  // A negative result puts this job ahead: priority 1 against 3 gives -2. The difference must fit
  // the integer type, as it does for the small numbers used here.
  [[nodiscard]] int32_t Prioritize(const Job& other) const override { return priority - other.priority; }
  int priority = 0;
  std::string name;
};

std::shared_ptr<Job> J(int priority, const char* name) { return std::make_shared<Job>(priority, name); }

// Popping returns null once the queue is empty, which ends the loop, so the queue is used up
// afterwards.
std::string Drain(PriorityQueue<Job>& queue) {
  std::string order;
  while (auto job = queue.Pop()) order += job->name;
  return order;
}

TEST(PriorityQueue, KeepsPriorityOrderAndPushOrderAmongEquals) {
  PriorityQueue<Job> queue{J(3, "a"), J(1, "b"), J(3, "c"), nullptr, J(1, "d")};
  // The null entry is dropped and not counted.
  EXPECT_EQ(queue.Count(), 4);
  queue.Push({J(2, "e"), J(3, "f"), J(0, "g")});
  EXPECT_EQ(queue.Peek()->name, "g");
  EXPECT_EQ(Drain(queue), "gbdeacf");
}

TEST(PriorityQueue, EmptyQueuesGiveNoneAndRemoveTakesTheFirstOccurrence) {
  PriorityQueue<Job> queue;
  EXPECT_EQ(queue.Pop(), nullptr);
  EXPECT_EQ(queue.Peek(), nullptr);
  const auto twice = J(1, "t");
  queue.Push({twice, J(2, "x"), twice});
  EXPECT_TRUE(queue.Remove(twice));
  EXPECT_EQ(Drain(queue), "tx");
  EXPECT_FALSE(queue.Remove(twice));
  queue.Push({J(1, "y")});
  queue.Clear();
  EXPECT_EQ(queue.Count(), 0);
}

}  // namespace
}  // namespace Oskavel::Tools
