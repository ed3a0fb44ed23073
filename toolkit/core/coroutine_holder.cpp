#include "toolkit/core/coroutine_holder.hpp"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace Oskavel::Tools {
namespace {

struct TaskHash {
  size_t operator()(const Poolable& p) const { return p.Hash(); }
};

/// The tasks in registration order. A released task leaves an empty slot
/// (the missing task) so that positions stay put while the walk runs; the
/// slots are squeezed out when no walk runs. `positions` finds a task's slot
/// in constant time, for registration without duplicates and for release.
/// `calls` holds, slot for slot, what the walk reads of `enumerators`, so a
/// walk over many tasks reads little memory.
struct RunnerState {
  std::vector<Poolable> enumerators;
  std::vector<Poolable::Slot> calls;
  std::unordered_map<Poolable, size_t, TaskHash> positions;
  size_t emptySlots = 0;
  bool abort = false;
  bool running = false;
  bool walking = false;
  /// Tasks released during the current call of a walk, with their slots.
  std::vector<std::pair<size_t, Poolable>> releasedInCall;
  /// Grows whenever a task is held or released, so the walk re-reads the list
  /// only after a call changed it.
  uint64_t version = 0;
  /// The requester of tasks registered now (see `RequestedBy`).
  engine::Handle<engine::Component> requester;
  /// The slots of tasks that name a requester (some may be empty since).
  std::vector<size_t> requested;
};

RunnerState& Runner() { return detail::TypeState<RunnerState>(); }

void Squeeze(RunnerState& s) {
  if (s.emptySlots == 0 || s.walking) return;
  std::erase_if(s.enumerators, [](const Poolable& p) { return !p; });
  std::erase_if(s.calls, [](const Poolable::Slot& c) { return c.run == nullptr; });
  s.positions.clear();
  s.requested.clear();
  for (size_t i = 0; i < s.enumerators.size(); ++i) {
    s.positions.emplace(s.enumerators[i], i);
    if (s.enumerators[i].requester.WasSet()) s.requested.push_back(i);
  }
  s.emptySlots = 0;
}

bool Remove(RunnerState& s, const Poolable& task) {
  const auto it = s.positions.find(task);
  if (it == s.positions.end()) return false;
  if (s.walking) s.releasedInCall.emplace_back(it->second, s.enumerators[it->second]);
  s.enumerators[it->second] = Poolable();
  s.calls[it->second] = Poolable::Slot();
  ++s.version;
  s.positions.erase(it);
  ++s.emptySlots;
  // Outside a walk, squeeze once half the slots are empty, so releases stay
  // cheap and the list stays short.
  if (s.emptySlots * 2 > s.enumerators.size()) Squeeze(s);
  return true;
}

}  // namespace

TUMBO_COMPONENT(CoroutineHolder, "Oskavel.Tools.CoroutineHolder");

engine::RoutineHandle CoroutineHolder::HoldCoroutine(engine::Routine routine,
                                                     engine::Handle<Component> requester) {
  CoroutineHolder* runner = Instance();
  if (runner == nullptr) return {};
  return runner->StartCoroutine(std::move(routine), requester);
}

void CoroutineHolder::HoldPoolable(const Poolable& task) {
  if (!task) return;
  RunnerState& s = Runner();
  if (!s.running) HoldCoroutine(Dispatch());
  if (s.positions.contains(task)) return;
  s.positions.emplace(task, s.enumerators.size());
  s.enumerators.push_back(task);
  s.calls.push_back(task.slot());
  ++s.version;
  if (!task.requester.WasSet()) s.enumerators.back().requester = s.requester;
  if (s.enumerators.back().requester.WasSet()) s.requested.push_back(s.enumerators.size() - 1);
}

CoroutineHolder::RequestedBy::RequestedBy(Component* requester) : _previous(Runner().requester) {
  Runner().requester = requester;
}

CoroutineHolder::RequestedBy::~RequestedBy() { Runner().requester = _previous; }

bool CoroutineHolder::ReleasePoolable(const Poolable& task) { return Remove(Runner(), task); }

const std::vector<Poolable>& CoroutineHolder::enumerators() {
  Squeeze(Runner());
  return Runner().enumerators;
}

void CoroutineHolder::Init() { engine::DontDestroyOnLoad(gameObject()); }

void CoroutineHolder::Deinit() {
  if (IsInstance()) Runner().running = false;
}

engine::Routine CoroutineHolder::Dispatch() {
  RunnerState& s = Runner();
  _running = &s.running;
  if (s.running) co_return;
  s.running = true;
  while (true) {
    if (s.abort) {
      s.abort = false;
      s.running = false;
      co_return;
    }
    co_await engine::NextFrame{};
    Walk();
  }
}

namespace {

/// After the call of the task in `slot` changed the list or answered false:
/// removes the task unless `keep`. A task released during its own call may
/// have been held again since; it is then removed by identity.
void Settle(RunnerState& s, size_t slot, bool keep) {
  Poolable self;
  for (const auto& [at, task] : s.releasedInCall) {
    if (at == slot) self = task;
  }
  s.releasedInCall.clear();
  if (self) {
    if (!keep) Remove(s, self);
  } else if (!keep) {
    const Poolable task = s.enumerators[slot];
    Remove(s, task);
  }
  s.releasedInCall.clear();
}

}  // namespace

void CoroutineHolder::Walk() {
  RunnerState& s = Runner();
  s.walking = true;
  // Objects are deleted only at the end of a frame, so a requester alive
  // now stays alive through the walk: tasks whose requester is gone leave
  // first, uncalled, and the walk itself reads no requester.
  for (size_t r = 0; r < s.requested.size(); ++r) {
    const size_t slot = s.requested[r];
    if (s.enumerators[slot].RequesterGone()) {
      const Poolable task = s.enumerators[slot];
      Remove(s, task);
    }
  }
  s.releasedInCall.clear();
  // Slots keep their places during the walk (releases leave empty slots), so
  // no task is skipped or called twice; tasks added meanwhile are appended and
  // called in this walk. A run of consecutive tasks of one kind is called in
  // one loop (see `Poolable::Run`); the walk re-reads the list only after a
  // call changed it, and the handler sits outside the loop to keep it short.
  size_t i = 0;
  size_t at = 0;  // where a run stands, for the handler
  while (i < s.enumerators.size()) {
    try {
      const Poolable::Slot* calls = s.calls.data();
      const Poolable* tasks = s.enumerators.data();
      size_t count = s.calls.size();
      uint64_t seen = s.version;
      for (; i < count; ++i) {
        if (calls[i].run == nullptr) continue;
        at = i;
        const bool keep = calls[i].run(calls, tasks, at, count, s.version, seen);
        i = at;
        if (keep && s.version == seen) [[likely]]
          continue;
        Settle(s, i, keep);
        calls = s.calls.data();
        tasks = s.enumerators.data();
        count = s.calls.size();
        seen = s.version;
      }
    } catch (...) {
      // A failing task leaves the runner silently.
      i = at;
      Settle(s, i, false);
      ++i;
    }
  }
  s.walking = false;
  Squeeze(s);
}

}  // namespace Oskavel::Tools
