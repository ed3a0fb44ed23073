#pragma once
/// `Extensions_Animator`: waits on an animator's current state, returned as
/// routines that have not started (start them on a component or with
/// `CoroutineHolder::HoldCoroutine`). A missing animator ends at once.

#include <functional>

#include "engine/animation/animator.hpp"
#include "engine/core/handle.hpp"
#include "engine/routines/routine.hpp"

namespace Oskavel::Tools::Extensions {

class Extensions_Animator {
 public:
  /// Reads, when it starts, the length in seconds of the current state on
  /// `layerIndex`, and waits that long in game time.
  [[nodiscard]] static engine::Routine WaitAnimationEnd(engine::Handle<engine::Animator> a,
                                                        int layerIndex = 0);
  /// When it starts, end = game clock + that length; then waits until
  /// `predicate()` holds (a missing one never does) or the game clock reaches
  /// end, tested at once and then once per frame.
  [[nodiscard]] static engine::Routine WaitUntilOrAnimationEnd(engine::Handle<engine::Animator> a,
                                                               std::function<bool()> predicate,
                                                               int layerIndex = 0);
};

}  // namespace Oskavel::Tools::Extensions
