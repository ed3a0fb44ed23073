#pragma once
/// The world's routine scheduler: every started routine, in start order.

#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/routines/routine.hpp"

namespace engine {

class Component;
class Clock;

struct RoutineState {
  uint64_t id = 0;
  Routine::Handle root;
  Routine::Handle current;  ///< innermost running routine
  Handle<Component> owner;
  Handle<Component> requester;
  bool hasRequester = false;
  WaitKind wait = WaitKind::None;
  float deadline = 0;
  std::function<bool()> predicate;
  int waitFrame = 0;
  uint64_t waitSerial = 0;
  bool done = false;
  bool running = false;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : _clock(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Routine routine, Component* owner, Handle<Component> requester);
  void Stop(uint64_t id);
  /// Stops every routine whose owner is `owner`.
  void StopOwnedBy(const Component* owner);
  [[nodiscard]] bool IsRunning(uint64_t id) const;
  [[nodiscard]] size_t Count() const;

  /// The routine phase: resumes NextFrame, Seconds, Until and While waits.
  void RunFramePhase();
  /// The end-of-frame phase: resumes EndOfFrame waits.
  void RunEndOfFramePhase();
  void StopAll();

  /// The scheduler whose routines are running now (set by the world).
  static RoutineScheduler* Current();
  static void SetCurrent(RoutineScheduler* scheduler);

  [[nodiscard]] const Clock& clock() const { return _clock; }
  [[nodiscard]] uint64_t endOfFrameSerial() const { return _eofSerial; }

 private:
  void Walk(const std::function<bool(const RoutineState&)>& ready);
  void Resume(RoutineState& s);
  [[nodiscard]] bool OwnerAlive(const RoutineState& s) const;
  void Finish(RoutineState& s);
  void Compact();

  const Clock& _clock;
  std::vector<std::unique_ptr<RoutineState>> _routines;
  uint64_t _nextId = 1;
  uint64_t _eofSerial = 0;
  int _walkDepth = 0;
};

}  // namespace engine
