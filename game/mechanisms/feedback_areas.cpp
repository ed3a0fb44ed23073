/*
 * Plays feedback when something tagged "base" arrives. Each handler checks the tag, then hands
 * over to a sound emitter, particle systems, an animation or an animator. Four of the types react
 * to trigger volumes and the last to solid contacts. Only SFX_Area prepares anything beforehand:
 * its Start gathers the particle systems that its trigger handler later bursts.
 */
#include "game/mechanisms/feedback_areas.hpp"

#include <cmath>

#include "engine/scene/component_type.hpp"
#include "engine/scene/references.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(Audio_Area, "Oskavel.TumboKruffel.Audio_Area");
TUMBO_COMPONENT(SFX_Area, "Oskavel.TumboKruffel.SFX_Area");
TUMBO_COMPONENT(TriggerAnimation_Area, "Oskavel.TumboKruffel.TriggerAnimation_Area");
TUMBO_COMPONENT(TriggerAnimator_Area, "Oskavel.TumboKruffel.TriggerAnimator_Area");
TUMBO_COMPONENT(Animation_Collider, "Oskavel.TumboKruffel.Animation_Collider");

void Audio_Area::Describe(engine::Fields<Audio_Area>& f) {
  f.Add("_soundEmitter", &Audio_Area::_soundEmitter);
}

void Audio_Area::OnTriggerEnter(engine::Collider& other) {
  // The tag test comes first, so other colliders never reach Require and a missing emitter is not
  // reported until the pastry enters.
  if (!other.CompareTag("base")) return;
  if (Tools::SoundEmitter* emitter = engine::Require(*this, _soundEmitter, "_soundEmitter")) emitter->Play();
}

void SFX_Area::Describe(engine::Fields<SFX_Area>& f) { f.Add("sfxToBurst", &SFX_Area::sfxToBurst); }

void SFX_Area::Start() {
  // Cleared first, so that running Start again would not list a system twice and double its burst.
  _sfx.clear();
  const engine::GameObject* holder = engine::Require(*this, sfxToBurst, "sfxToBurst");
  if (holder == nullptr) return;
  for (engine::ParticleSystem* system : holder->GetComponentsInChildren<engine::ParticleSystem>()) {
    _sfx.emplace_back(system);
  }
}

void SFX_Area::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("base")) return;
  const float time = engine::Time::time();
  for (const engine::Handle<engine::ParticleSystem>& handle : _sfx) {
    // Handles are resolved on each entry, so a system that no longer resolves is skipped and the
    // rest still emit.
    engine::ParticleSystem* system = handle.Get();
    if (system == nullptr || system->emission.bursts.empty()) continue;
    const float count = system->emission.bursts.front().count.Evaluate(time);
    // The fraction is dropped: a count of 2.7 emits 2 particles.
    system->Emit(static_cast<int>(std::floor(count)));
  }
}

void TriggerAnimation_Area::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("base")) animation.Play();
}

void TriggerAnimator_Area::Describe(engine::Fields<TriggerAnimator_Area>& f) {
  f.Add("Anim", &TriggerAnimator_Area::Anim).Add("TriggerName", &TriggerAnimator_Area::TriggerName);
}

void TriggerAnimator_Area::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("base")) return;
  if (engine::Animator* animator = engine::Require(*this, Anim, "Anim")) animator->SetTrigger(TriggerName);
}

void Animation_Collider::Describe(engine::Fields<Animation_Collider>& f) {
  f.Add("animation", &Animation_Collider::animation);
}

void Animation_Collider::OnCollisionEnter(const engine::Collision& collision) {
  // The handle may not resolve, so it is checked before the tag is read.
  const engine::GameObject* body = collision.gameObject.Get();
  if (body != nullptr && body->CompareTag("base")) animation.Play();
}

}  // namespace Oskavel::TumboKruffel
