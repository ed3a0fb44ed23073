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
  const float end = engine::Time::time() + animator->GetCurrentAnimatorStateInfo(layerIndex).length;
  co_await engine::WaitUntil{[end, predicate = std::move(predicate)] {
    return (predicate && predicate()) || engine::Time::time() >= end;
  }};
}

}  // namespace Oskavel::Tools::Extensions
