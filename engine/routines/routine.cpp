/*
 * Recycles coroutine frames and passes control between nested routines. Awaiting a routine links
 * it to its parent, shares the parent's RoutineState and jumps into it; at its end the final
 * awaiter jumps back to the parent or, at the root, marks the state done. The state's current
 * handle follows the innermost routine, so a resume after a wait enters the right frame.
 */
#include "engine/routines/routine.hpp"

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/routines/routine_scheduler.hpp"

namespace engine {
namespace {

// Coroutine frames in 64-byte size classes up to 4 KiB, recycled through free
// lists; larger frames use the system allocator. The engine runs on one
// thread.
constexpr size_t kClassSize = 64;
constexpr size_t kClasses = 64;

struct FramePool {
  std::vector<void*> free[kClasses];
  ~FramePool() {
    for (auto& list : free) {
      for (void* p : list) std::free(p);
    }
  }
};

FramePool& Pool() {
  static FramePool pool;
  return pool;
}

}  // namespace

void* Routine::promise_type::operator new(size_t size) {
  // Rounds up to a class: 100 bytes give class 2, a 128-byte block. operator delete has to use the
  // same formula, or a block would land in the list of another size.
  const size_t cls = (size + kClassSize - 1) / kClassSize;
  if (cls < kClasses) {
    auto& list = Pool().free[cls];
    if (!list.empty()) {
      void* p = list.back();
      list.pop_back();
      return p;
    }
    if (void* p = std::malloc(cls * kClassSize)) return p;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}

void Routine::promise_type::operator delete(void* p, size_t size) noexcept {
  const size_t cls = (size + kClassSize - 1) / kClassSize;
  if (cls < kClasses) {
    Pool().free[cls].push_back(p);
    return;
  }
  std::free(p);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    if (p.state) p.state->current = p.parent;
    return p.parent;
  }
  if (p.state) p.state->done = true;
  // Resuming the no-op coroutine hands control back to whoever called resume on the routine.
  return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  // Without this test, self-assignment would destroy the frame it is meant to keep.
  if (this != &other) {
    if (_handle) _handle.destroy();
    _handle = std::exchange(other._handle, nullptr);
  }
  return *this;
}

Routine::~Routine() {
  if (_handle) _handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = _handle.promise();
  child.parent = parent;
  child.state = parent.promise().state;
  if (child.state) child.state->current = _handle;
  return _handle;
}

void Routine::await_resume() {
  // The child's error waits in its promise until here and is rethrown inside the parent, which may
  // catch it.
  if (_handle && _handle.promise().error) std::rethrow_exception(_handle.promise().error);
}

bool RoutineHandle::IsRunning() const {
  const RoutineScheduler* s = RoutineScheduler::Current();
  return _id != 0 && s != nullptr && s->IsRunning(_id);
}

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, float seconds, std::function<bool()> predicate) {
  RoutineState* s = h.promise().state;
  if (s == nullptr) return;
  const RoutineScheduler* scheduler = RoutineScheduler::Current();
  s->wait = kind;
  s->predicate = std::move(predicate);
  if (scheduler != nullptr) {
    // The deadline is absolute: waiting 0.5 seconds at time 12 gives 12.5.
    s->deadline = scheduler->clock().time() + seconds;
    s->waitFrame = scheduler->clock().frameCount();
    s->waitSerial = scheduler->endOfFrameSerial();
  }
}
}  // namespace detail

}  // namespace engine
