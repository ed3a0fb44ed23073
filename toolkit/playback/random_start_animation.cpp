/*
 * Shifts the current animation to a random time, so that objects sharing a clip do not move in
 * step.
 */
#include "toolkit/playback/random_start_animation.hpp"

#include "engine/animation/animator.hpp"
#include "engine/animation/legacy_animation.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(RandomStartAnimation, "Oskavel.Tools.RandomStartAnimation");

void RandomStartAnimation::OnEnable() {
  if (PlayOnWake) PlayCurrentAnimationAtRandomTime();
}

void RandomStartAnimation::PlayCurrentAnimationAtRandomTime() {
  // An Animator takes precedence: the legacy branch is reached only without one.
  if (auto* animator = GetComponent<engine::Animator>()) {
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    // Replays the state it is already in, by its hash, so just the time changes.
    animator->Play(state.fullPathHash, -1, engine::Random::Range(0.1f, 1.0f));
    return;
  }
  if (auto* animation = GetComponent<engine::Animation>()) {
    if (engine::AnimationState* state = animation->defaultState()) {
      state->time = engine::Random::Range(0.0f, state->length);
    }
  }
}

}  // namespace Oskavel::Tools
