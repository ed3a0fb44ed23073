#pragma once
/// Routines: C++20 coroutines started on a component.
///
///     engine::Routine Blink(Lamp& lamp) {
///       co_await engine::WaitForSeconds{0.5f};
///       co_await engine::WaitUntil{[&] { return lamp.ready; }};
///       co_await OtherRoutine();            // runs another routine to its end
///     }
///     RoutineHandle h = component.StartCoroutine(Blink(*this));
///
/// Timing, decided here for every routine:
/// - A started routine runs at once up to its first wait.
/// - `NextFrame` resumes in the next frame's routine phase (after Update);
///   `EndOfFrame` at the end of the current frame (the next one when waited
///   during the end of a frame).
/// - `WaitForSeconds` counts scaled game time; `WaitUntil`/`WaitWhile` test
///   their predicate. Both are first checked when the wait begins, so a zero
///   timer or a satisfied predicate continues at once; afterwards they are
///   checked in every routine phase.
/// - Routines resumed in one phase run in the order they were started.
/// - A routine ends when its owner's object is deactivated or destroyed, when
///   its requester (if any) is destroyed, or when stopped by handle; it then
///   never resumes and its frame is freed. An error thrown by a routine ends
///   it and is logged.
/// Frames come from a pool, so starting routines every frame does not reach
/// the system allocator.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct RoutineState;

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    Handle parent;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size) noexcept;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  [[nodiscard]] bool valid() const { return static_cast<bool>(_handle); }
  /// Gives up ownership of the frame (the scheduler takes it).
  Handle Release() { return std::exchange(_handle, nullptr); }

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !_handle || _handle.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume();

 private:
  explicit Routine(Handle h) : _handle(h) {}
  Handle _handle;
};

/// Identifies a started routine; reads as not running once it ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(uint64_t id) : _id(id) {}
  [[nodiscard]] uint64_t id() const { return _id; }
  [[nodiscard]] bool IsRunning() const;
  [[nodiscard]] explicit operator bool() const { return _id != 0; }
  void Reset() { _id = 0; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

 private:
  uint64_t _id = 0;
};

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, Until, While };

namespace detail {
/// Records the wait on the routine's state; the scheduler resumes it later.
void SetWait(Routine::Handle h, WaitKind kind, float seconds, std::function<bool()> predicate);
}  // namespace detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::NextFrame, 0, nullptr); }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::EndOfFrame, 0, nullptr); }
  void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled game time.
struct WaitForSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return seconds <= 0; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::Seconds, seconds, nullptr); }
  void await_resume() const noexcept {}
};

/// Waits until the predicate holds.
///
/// Await a named `WaitUntil` or `WaitWhile` (`WaitUntil w{pred}; co_await
/// w;`) when the predicate may capture more than two pointers' worth: GCC 12
/// copies a temporary awaiter in a coroutine byte for byte and destroys both
/// copies, which frees a heap-held predicate twice. Small captures stay in
/// the callable's inline buffer and are safe either way.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return !predicate || predicate(); }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::Until, 0, predicate); }
  void await_resume() const noexcept {}
};

/// Waits while the predicate holds.
struct WaitWhile {
  std::function<bool()> predicate;
  bool await_ready() const { return !predicate || !predicate(); }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::While, 0, predicate); }
  void await_resume() const noexcept {}
};

}  // namespace engine
