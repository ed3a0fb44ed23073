#pragma once
/// `CoroutineHolder`: the routine runner. It lives on one scene object kept
/// across scene loads, runs routines for any caller and, once per frame, the
/// registered per-frame tasks.
///
/// The dispatch routine, started by the first `HoldPoolable`, walks
/// `enumerators` once per frame in the routine phase (world.hpp), from the
/// first task to the last, reading the length at each step:
/// - a task that returns false or throws is removed (that task, wherever the
///   walk's calls moved it); a thrown error is swallowed;
/// - a task whose requester was destroyed is removed without being called;
/// - a task added during the walk is called in the same walk;
/// - a task released during the walk at or before the walk's place moves the
///   place back, so no task is skipped or called twice.
/// The routine ends when `abort` is raised, or with the runner's object;
/// destroying the registered runner clears `running`, so the next
/// `HoldPoolable` makes a new runner and starts dispatch again. The tasks, the
/// flags and the instance reset when a world is torn down.

#include <vector>

#include "engine/routines/routine.hpp"
#include "toolkit/core/mono_singleton.hpp"
#include "toolkit/core/poolable.hpp"

namespace Oskavel::Tools {

class CoroutineHolder : public MonoSingleton<CoroutineHolder> {
 public:
  /// Starts `routine` on the runner (made on first use) and returns its
  /// handle; stop it early with `Instance()->StopCoroutine(handle)`. With a
  /// `requester`, the routine also ends when the requester is destroyed.
  /// Without a runner (no world, or after the quit notification) the routine
  /// is dropped and the handle reads as ended.
  static engine::RoutineHandle HoldCoroutine(engine::Routine routine,
                                             engine::Handle<Component> requester = {});
  /// Registers a task unless an equal one is registered; starts dispatch when
  /// it is not running. A missing task is ignored.
  static void HoldPoolable(const Poolable& task);
  /// Removes the registered task equal to `task`; false when there is none.
  static bool ReleasePoolable(const Poolable& task);

  /// While one lives, tasks registered without a requester record
  /// `requester` (the innermost scope wins), so they end with it.
  class RequestedBy {
   public:
    explicit RequestedBy(Component* requester);
    ~RequestedBy();
    RequestedBy(const RequestedBy&) = delete;
    RequestedBy& operator=(const RequestedBy&) = delete;

   private:
    engine::Handle<Component> _previous;
  };
  /// The registered tasks in registration order.
  [[nodiscard]] static const std::vector<Poolable>& enumerators();
  /// Dispatch is running (read inline: callers ask it on every hold).
  [[nodiscard]] static bool running() { return _running != nullptr && *_running; }

 protected:
  /// Keeps the runner's object across scene loads.
  void Init() override;
  /// The registered runner's end stops dispatch.
  void Deinit() override;

 private:
  static engine::Routine Dispatch();
  static void Walk();
  /// The runner state's flag, set on first use (the state never moves).
  static inline const bool* _running = nullptr;
};

}  // namespace Oskavel::Tools
