#pragma once
/// `Poolable`: a per-frame task of the routine runner, an owner object and
/// one of its operations `bool Operation()` (see bound_operation.hpp for
/// equality). True asks to be called again next frame, false to be removed.
/// Owners release their tasks before they are deleted, or keep themselves
/// alive while registered.
///
/// A task may also name the component that asked for it (`requester`, which
/// `CoroutineHolder::RequestedBy` fills in while it is registered): once that
/// component is destroyed the runner removes the task without calling it.
/// The requester takes no part in equality.
///
/// A task made with `Of<&Owner::Operation>(owner)` equals one made with
/// `Poolable(owner, &Owner::Operation)`; it calls its operation directly and
/// lets the runner call a run of such tasks of one operation in one loop.

#include <cstdint>
#include <cstring>

#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "toolkit/core/bound_operation.hpp"

namespace Oskavel::Tools {

class Poolable : public BoundOperation<bool()> {
 public:
  struct Slot;
  /// Calls the tasks `slots[at]`, `slots[at + 1]`, ... (with `tasks` their
  /// tasks, slot for slot, below `count`) while they share this run, answer
  /// true and leave `version` at `seen`. Leaves `at` on the last task called
  /// (the one that ended the run, or that threw) and returns its answer.
  using Run = bool (*)(const Slot* slots, const Poolable* tasks, size_t& at, size_t count,
                       const uint64_t& version, uint64_t seen);
  /// What a walk over many tasks reads of one; the missing task has no run.
  struct Slot {
    void* owner = nullptr;
    Run run = nullptr;
  };

  Poolable() = default;
  template <class Owner>
  Poolable(Owner* owner, bool (Owner::*operation)()) : BoundOperation(owner, operation) {
    if (*this) _run = &RunStored<Owner>;
  }
  template <auto Operation, class Owner>
  [[nodiscard]] static Poolable Of(Owner* owner) {
    Poolable task(BoundOperation::Of<Operation>(owner));
    if (task) task._run = &RunOf<Owner, Operation>;
    return task;
  }

  [[nodiscard]] Slot slot() const { return {owner(), _run}; }

  /// True when the task named a requester that has been destroyed since.
  [[nodiscard]] bool RequesterGone() const { return requester.WasSet() && !requester; }

  engine::Handle<engine::Component> requester;

 private:
  explicit Poolable(const BoundOperation& operation) : BoundOperation(operation) {}

  /// The loop of every run: `call(owner, task)` for each task of the run.
  template <class Owner, class CallTask>
  static bool RunWith(const Slot* slots, const Poolable* tasks, size_t& at, size_t count,
                      const uint64_t& version, uint64_t seen, CallTask call) {
    const Run self = slots[at].run;
    while (true) {
      const bool keep = call(static_cast<Owner*>(slots[at].owner), tasks[at]);
      if (!keep || version != seen || at + 1 >= count || slots[at + 1].run != self) return keep;
      ++at;
    }
  }
  /// Runs of tasks made from an operation pointer: each call reads its task's
  /// operation first, since the call may move the tasks.
  template <class Owner>
  static bool RunStored(const Slot* slots, const Poolable* tasks, size_t& at, size_t count,
                        const uint64_t& version, uint64_t seen) {
    return RunWith<Owner>(slots, tasks, at, count, version, seen, [](Owner* owner, const Poolable& task) {
      bool (Owner::*operation)() = nullptr;
      std::memcpy(&operation, task.operation(), sizeof(operation));
      return (owner->*operation)();
    });
  }
  /// Runs of tasks of one operation known at compile time.
  template <class Owner, auto Operation>
  static bool RunOf(const Slot* slots, const Poolable* tasks, size_t& at, size_t count,
                    const uint64_t& version, uint64_t seen) {
    return RunWith<Owner>(slots, tasks, at, count, version, seen,
                          [](Owner* owner, const Poolable&) { return (owner->*Operation)(); });
  }

  Run _run = nullptr;
};

}  // namespace Oskavel::Tools
