#pragma once
/// What players (player.hpp) and emitter items (emitter_container.hpp)
/// share: the abort and pause flags and the operations that set them. How
/// each kind's per-frame step reads the flags is its own.

namespace Oskavel::Tools::detail {

class Playable {
 public:
  virtual ~Playable() = default;

  bool abort = false;
  bool pause = false;

  /// Ends the item at its next step (a paused emitter item: once resumed).
  virtual void Abort() { abort = true; }
  /// `Pausing()`, then paused; not guarded against repetition.
  virtual void Pause() {
    Pausing();
    pause = true;
  }
  /// `Resuming()`, then not paused; not guarded either.
  virtual void Resume() {
    Resuming();
    pause = false;
  }
  virtual void Pausing() = 0;
  virtual void Resuming() = 0;

 protected:
  Playable() = default;
  Playable(const Playable&) = default;
  Playable& operator=(const Playable&) = default;
};

}  // namespace Oskavel::Tools::detail
