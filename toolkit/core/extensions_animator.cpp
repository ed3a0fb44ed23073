/*
 * Each routine resolves its animator handle and reads the current state's length once, when it
 * first runs, so later state changes do not move the end of the wait.
 */
#include "toolkit/core/extensions_animator.hpp"

#include <utility>

#include "engine/scene/world.hpp"

namespace Oskavel::Tools::Extensions {

engine::Routine Extensions_Animator::WaitAnimationEnd(engine::Handle<engine::Animator> a, int layerIndex) {
  engine::Animator* animator = a.Get();
  if (animator == nullptr) co_return;
  co_await engine::WaitForSeconds{animator->GetCurrentAnimatorStateInfo(layerIndex).length};
}

engine::Routine Extensions_Animator::WaitUntilOrAnimationEnd(engine::Handle<engine::Animator> a,
                                                             std::function<bool()> predicate,
                                                             int layerIndex) {
  engine::Animator* animator = a.Get();
  if (animator == nullptr) co_return;
  // With the clock at 10 and a 2-second state, end is 12; the animator is not read again, so the
  // loop does not need it to stay alive.
  const float end = engine::Time::time() + animator->GetCurrentAnimatorStateInfo(layerIndex).length;
  // Tested here and then once per frame, as a predicate wait would be.
  while (!(predicate && predicate()) && engine::Time::time() < end) co_await engine::NextFrame{};
}

}  // namespace Oskavel::Tools::Extensions
