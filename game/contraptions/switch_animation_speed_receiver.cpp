/*
 * Changes an animation's playback speed gradually when a switch changes state. OnNotify picks the
 * target, Transition replaces any running coroutine, and Ease writes the speed frame by frame. The
 * coroutine handle is the shared state that keeps a single transition alive at a time.
 */
#include "game/contraptions/switch_animation_speed_receiver.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/references.hpp"
#include "engine/scene/world.hpp"
#include "game/contraptions/switch_receiver_operations.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(SwitchAnimationSpeed_Receiver, "Oskavel.TumboKruffel.SwitchAnimationSpeed_Receiver");

void SwitchAnimationSpeed_Receiver::Describe(engine::Fields<SwitchAnimationSpeed_Receiver>& f) {
  f.Add("animator", &SwitchAnimationSpeed_Receiver::animator)
      .Add("speeds", &SwitchAnimationSpeed_Receiver::speeds);
  DescribeSwitchReceiver(f);
}

void SwitchAnimationSpeed_Receiver::OnNotify(int activeID) {
  engine::Animation* player = engine::Require(*this, animator, "animator");
  if (player == nullptr) return;
  if (const float* to = engine::At(*this, speeds, activeID, "speeds")) Transition(*to);
  player->Play();
}

void SwitchAnimationSpeed_Receiver::Transition(float to) {
  engine::Animation* player = animator.Get();
  const engine::AnimationState* state = player != nullptr ? player->defaultState() : nullptr;
  if (state == nullptr) return;
  // Without this, two coroutines would write the same speed each frame and pull it towards
  // different targets.
  if (_transition.IsRunning()) StopCoroutine(_transition);
  _transition = StartCoroutine(Ease(state->speed, to));
}

engine::Routine SwitchAnimationSpeed_Receiver::Ease(float from, float to) {
  float i = 0;
  while (i <= 1) {
    // The player may lose its states (rebound, destroyed) while this runs.
    engine::Animation* player = animator.Get();
    engine::AnimationState* state = player != nullptr ? player->defaultState() : nullptr;
    if (state == nullptr) co_return;
    const float k = engine::Clamp01(i);
    // At i = 0.25 the weight is 0.1875 - 0.03125 = 0.15625, so going from 1 to 3 gives a speed of
    // about 1.31.
    state->speed = from + (to - from) * (3 * k * k - 2 * k * k * k);
    i += 2 * engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  // The loop can end short of the target: with 0.15 s frames i runs 0, 0.3, 0.6, 0.9, 1.2, and the
  // last weight written is 0.972.
  if (engine::Animation* player = animator.Get()) {
    if (engine::AnimationState* state = player->defaultState()) state->speed = to;
  }
}

}  // namespace Oskavel::TumboKruffel
