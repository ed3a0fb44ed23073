#pragma once
/// Volumes and colliders that answer the pastry (a collider, or a touching
/// body's object, tagged "base") with sound, particles or animation; none of
/// them acts on the pastry's body.
///
/// `Audio_Area`: the pastry entering plays `_soundEmitter`.
///
/// `SFX_Area`: at `Start` it takes the particle systems of `sfxToBurst` and
/// its active descendants. The pastry entering makes each emit, at once, the
/// floor of its first burst's count evaluated at the game clock; a system
/// without bursts emits nothing.
///
/// `TriggerAnimation_Area`: the pastry entering plays `animation`. The field
/// is not part of the level data (scene files cannot set it and template
/// copies do not carry it), so unless code sets it the area does nothing.
///
/// `TriggerAnimator_Area`: the pastry entering sets the trigger
/// `TriggerName` on `Anim`.
///
/// `Animation_Collider`: on a solid collider; a body whose object is tagged
/// "base" starting to touch it plays `animation`.
///
/// A missing `_soundEmitter`, `sfxToBurst` or `Anim` does nothing and is logged
/// once.

#include <string>
#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/core/handle.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/game_object.hpp"
#include "toolkit/playback/animation_trigger.hpp"
#include "toolkit/playback/sound_emitter.hpp"

namespace Oskavel::TumboKruffel {

class Audio_Area : public engine::MonoBehaviour {
 public:
  engine::Handle<Tools::SoundEmitter> _soundEmitter;

  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::Fields<Audio_Area>& f);
};

class SFX_Area : public engine::MonoBehaviour {
 public:
  /// The object holding the particle systems.
  engine::Handle<engine::GameObject> sfxToBurst;

  /// Run-time state.
  std::vector<engine::Handle<engine::ParticleSystem>> _sfx;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::Fields<SFX_Area>& f);
};

class TriggerAnimation_Area : public engine::MonoBehaviour {
 public:
  /// Set by code only (see the header).
  Tools::DataEnum_Animation animation;

  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::Fields<TriggerAnimation_Area>&) {}
};

class TriggerAnimator_Area : public engine::MonoBehaviour {
 public:
  engine::Handle<engine::Animator> Anim;
  /// An animator trigger name.
  std::string TriggerName;

  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::Fields<TriggerAnimator_Area>& f);
};

class Animation_Collider : public engine::MonoBehaviour {
 public:
  Tools::DataEnum_Animation animation;

  void OnCollisionEnter(const engine::Collision& collision) override;

  static void Describe(engine::Fields<Animation_Collider>& f);
};

}  // namespace Oskavel::TumboKruffel
