#include "toolkit/core/coroutine_holder.hpp"

#include <algorithm>
#include <utility>

namespace Oskavel::Tools {
namespace {

struct RunnerState {
  std::vector<Poolable> enumerators;
  bool abort = false;
  bool running = false;
  /// Index of the task being called; -1 outside a walk.
  long walk = -1;
  /// Set when the list changed during the walk (a task added or removed).
  bool changed = false;
  /// The task being called, once a release during its call removed it.
  Poolable released;
  /// The requester of tasks registered now (see `RequestedBy`).
  engine::Handle<engine::Component> requester;
};

RunnerState& Runner() { return detail::TypeState<RunnerState>(); }

/// Removes the task equal to `task`, keeping the walk's place on the task it
/// was about to leave.
bool Remove(RunnerState& s, const Poolable& task) {
  const auto it = std::find(s.enumerators.begin(), s.enumerators.end(), task);
  if (it == s.enumerators.end()) return false;
  const long index = it - s.enumerators.begin();
  if (index == s.walk && !s.released) s.released = *it;
  s.enumerators.erase(it);
  if (s.walk >= 0) {
    s.changed = true;
    if (index <= s.walk) --s.walk;
  }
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
  if (std::find(s.enumerators.begin(), s.enumerators.end(), task) == s.enumerators.end()) {
    s.enumerators.push_back(task);
    if (!task.requester.WasSet()) s.enumerators.back().requester = s.requester;
    if (s.walk >= 0) s.changed = true;
  }
}

CoroutineHolder::RequestedBy::RequestedBy(Component* requester) : _previous(Runner().requester) {
  Runner().requester = requester;
}

CoroutineHolder::RequestedBy::~RequestedBy() { Runner().requester = _previous; }

bool CoroutineHolder::ReleasePoolable(const Poolable& task) { return Remove(Runner(), task); }

const std::vector<Poolable>& CoroutineHolder::enumerators() { return Runner().enumerators; }

bool CoroutineHolder::running() { return Runner().running; }

void CoroutineHolder::Init() { engine::DontDestroyOnLoad(gameObject()); }

void CoroutineHolder::Deinit() {
  if (IsInstance()) Runner().running = false;
}

engine::Routine CoroutineHolder::Dispatch() {
  RunnerState& s = Runner();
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

void CoroutineHolder::Walk() {
  RunnerState& s = Runner();
  // The list is re-read only when a call changed it.
  Poolable* tasks = s.enumerators.data();
  long count = static_cast<long>(s.enumerators.size());
  for (long i = 0; i < count; ++i) {
    s.walk = i;
    bool keep = false;
    try {
      // The task reads its owner and operation before running, so the call
      // survives the list growing under it.
      keep = !tasks[i].RequesterGone() && tasks[i]();
    } catch (...) {
      // A failing task leaves the runner silently.
    }
    if (s.changed) [[unlikely]] {
      s.changed = false;
      if (s.released) {
        // Released during its own call; it may have been held again since.
        const Poolable task = std::exchange(s.released, Poolable());
        if (!keep) Remove(s, task);
        s.changed = false;
        keep = true;
      }
      i = s.walk;
      tasks = s.enumerators.data();
      count = static_cast<long>(s.enumerators.size());
    }
    if (!keep) {
      s.enumerators.erase(s.enumerators.begin() + i);
      --i;
      tasks = s.enumerators.data();
      --count;
    }
  }
  s.walk = -1;
}

}  // namespace Oskavel::Tools
