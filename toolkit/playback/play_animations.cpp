/*
 * Implements the GameActions overloads that play animator references, one at a time or as a list
 * in order. Each forwards to a Play function; the overloads taking an animator or object build an
 * immediate trigger call instead of using a stored reference.
 */
#include "engine/animation/animator.hpp"
#include "engine/scene/game_object.hpp"
#include "toolkit/core/game_actions.hpp"
#include "toolkit/playback/animation_trigger.hpp"

namespace Oskavel::Tools {

void GameActions::PlayAnimations(std::vector<AnimationTrigger>& triggers) {
  for (AnimationTrigger& t : triggers) t.Play();
}

void GameActions::PlayAnimations(AnimationTrigger& trigger) { trigger.Play(); }

// The qualified call picks this class's own Play, even when the reference is bound to a derived
// object.
void GameActions::PlayAnimations(DataEnum_Animation& reference) { reference.DataEnum_Animation::Play(); }

void GameActions::PlayAnimations(DataEnum_Animation_Delayed& reference) {
  reference.DataEnum_Animation_Delayed::Play();
}

void GameActions::PlayAnimations(DataEnum_Animation_RandomDelayed& reference) {
  reference.DataEnum_Animation_RandomDelayed::Play();
}

void GameActions::PlayAnimations(std::vector<DataEnum_Animation>& references) {
  for (DataEnum_Animation& r : references) r.DataEnum_Animation::Play();
}

void GameActions::PlayAnimations(engine::Animator* animator, const std::string& trigger) {
  // Needed because the call below dereferences the animator to reach its object.
  if (animator == nullptr) return;
  DataEnum_Animation::Play(&animator->gameObject(), animator, trigger, true,
                           DataEnum_Animation::Type::Trigger, 0);
}

void GameActions::PlayAnimations(engine::GameObject* gm, const std::string& trigger) {
  DataEnum_Animation::Play(gm, gm ? gm->GetComponent<engine::Animator>() : nullptr, trigger, true,
                           DataEnum_Animation::Type::Trigger, 0);
}

}  // namespace Oskavel::Tools
