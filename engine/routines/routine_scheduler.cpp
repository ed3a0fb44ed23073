/*
 * Owns the started routines and resumes them phase by phase. Start takes over the frame, runs it
 * to its first wait and keeps its state; the two phase methods then choose by the recorded wait
 * which states Walk resumes. Ended routines are marked done at once, but their entries are erased
 * by Compact only outside a walk, because a resumed routine may start or stop others while Walk
 * indexes the list. Start and Walk make this scheduler current, so that SetWait reads the right
 * clock and serial.
 */
#include "engine/routines/routine_scheduler.hpp"

#include <algorithm>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {
namespace {
RoutineScheduler* gCurrent = nullptr;
}

RoutineScheduler* RoutineScheduler::Current() { return gCurrent; }
void RoutineScheduler::SetCurrent(RoutineScheduler* scheduler) { gCurrent = scheduler; }

RoutineScheduler::~RoutineScheduler() {
  StopAll();
  // Another scheduler that has become current in the meantime stays so.
  if (gCurrent == this) gCurrent = nullptr;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner, Handle<Component> requester) {
  if (!routine.valid()) return {};
  if (owner == nullptr || !owner->gameObject().activeInHierarchy() || owner->IsDestroying()) return {};
  auto state = std::make_unique<RoutineState>();
  RoutineState& s = *state;
  s.id = _nextId++;
  s.root = routine.Release();
  s.current = s.root;
  s.owner = owner;
  s.requester = requester;
  // Remembered apart from the handle, because a requester that has died reads as null and must end
  // the routine, while one that was not given must not.
  s.hasRequester = requester.WasSet();
  s.root.promise().state = &s;
  // States sit behind unique_ptr, so s and the promise's pointer to it stay valid when the vector
  // grows.
  _routines.push_back(std::move(state));
  // Runs at once up to its first wait.
  RoutineScheduler* previous = gCurrent;
  gCurrent = this;
  Resume(s);
  // Restored rather than cleared, since Start may be called by a routine that a walk is resuming.
  gCurrent = previous;
  const uint64_t id = s.id;
  if (s.done) {
    Finish(s);
    if (_walkDepth == 0) Compact();
    return RoutineHandle(id);
  }
  return RoutineHandle(id);
}

bool RoutineScheduler::OwnerAlive(const RoutineState& s) const {
  const Component* owner = s.owner.Get();
  if (owner == nullptr || owner->IsDestroying() || owner->gameObject().IsDestroying() ||
      !owner->gameObject().activeInHierarchy()) {
    return false;
  }
  if (s.hasRequester) {
    const Component* requester = s.requester.Get();
    if (requester == nullptr || requester->IsDestroying()) return false;
  }
  return true;
}

void RoutineScheduler::Resume(RoutineState& s) {
  if (s.done) return;
  // Cleared before the resume, since the routine records its next wait while it runs.
  s.wait = WaitKind::None;
  s.predicate = nullptr;
  s.running = true;
  s.current.resume();
  s.running = false;
  if (!s.done) return;
  // A child's error has been rethrown into its parent by await_resume, so what remains uncaught
  // ends up in the root's promise.
  if (std::exception_ptr error = s.root.promise().error) {
    std::string name = "?";
    if (const Component* owner = s.owner.Get()) name = owner->name();
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Log::Error("Routine on " + name + " failed: " + e.what());
    } catch (...) {
      Log::Error("Routine on " + name + " failed");
    }
  }
}

void RoutineScheduler::Finish(RoutineState& s) {
  s.done = true;
  // A coroutine may be destroyed only while suspended, and a routine can stop itself.
  if (s.running) return;  // destroyed once it suspends (see Compact)
  if (s.root) {
    // The root frame holds the Routine objects it awaits, so destroying it frees the nested frames
    // too.
    s.root.destroy();
    s.root = nullptr;
    s.current = nullptr;
  }
}

void RoutineScheduler::Stop(uint64_t id) {
  for (auto& s : _routines) {
    if (s->id == id && !s->done) {
      Finish(*s);
      break;
    }
  }
  if (_walkDepth == 0) Compact();
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
  // Compared as handles: a handle equals this one only while it names `owner`.
  const Handle<Component> named(const_cast<Component*>(owner));
  bool stopped = false;
  for (auto& s : _routines) {
    if (!s->done && (s->owner == named || (s->hasRequester && s->requester == named))) {
      Finish(*s);
      stopped = true;
    }
  }
  if (stopped && _walkDepth == 0) Compact();
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
  return std::any_of(_routines.begin(), _routines.end(),
                     [id](const auto& s) { return s->id == id && !s->done; });
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(
      std::count_if(_routines.begin(), _routines.end(), [](const auto& s) { return !s->done; }));
}

void RoutineScheduler::Walk(const std::function<bool(const RoutineState&)>& ready) {
  RoutineScheduler* previous = gCurrent;
  gCurrent = this;
  ++_walkDepth;
  // Routines started during the walk already ran to their first wait.
  const size_t count = _routines.size();
  for (size_t i = 0; i < count; ++i) {
    // Fetched by index on each turn, because a routine started from Resume may reallocate the
    // vector. The count stays in range since nothing is erased while _walkDepth is above 0.
    RoutineState& s = *_routines[i];
    if (s.done || s.running || !ready(s)) continue;
    if (!OwnerAlive(s)) {
      Finish(s);
      continue;
    }
    Resume(s);
    if (s.done) Finish(s);
  }
  --_walkDepth;
  if (_walkDepth == 0) Compact();
  gCurrent = previous;
}

void RoutineScheduler::RunFramePhase() {
  const int frame = _clock.frameCount();
  const float now = _clock.time();
  Walk([frame, now](const RoutineState& s) {
    switch (s.wait) {
      // A wait begun in frame 10 is passed over for the rest of that frame and is ready in frame
      // 11.
      case WaitKind::NextFrame: return frame > s.waitFrame;
      case WaitKind::Seconds: return now >= s.deadline;
      case WaitKind::Until: return !s.predicate || s.predicate();
      case WaitKind::While: return !s.predicate || !s.predicate();
      case WaitKind::None:
      case WaitKind::EndOfFrame: return false;
    }
    return false;
  });
}

void RoutineScheduler::RunEndOfFramePhase() {
  // Raised before the walk, so a wait begun during phase 5 carries serial 5, fails the test 5 < 5
  // and resumes in phase 6.
  const uint64_t walkSerial = ++_eofSerial;
  Walk([walkSerial](const RoutineState& s) {
    return s.wait == WaitKind::EndOfFrame && s.waitSerial < walkSerial;
  });
}

void RoutineScheduler::Compact() {
  for (auto& s : _routines) {
    // Frees the frame of a routine stopped while it ran, which Finish had to leave in place.
    if (s->done && !s->running && s->root) {
      s->root.destroy();
      s->root = nullptr;
    }
  }
  std::erase_if(_routines, [](const auto& s) { return s->done && !s->running; });
}

void RoutineScheduler::StopAll() {
  for (auto& s : _routines) Finish(*s);
  if (_walkDepth == 0) Compact();
}

}  // namespace engine
