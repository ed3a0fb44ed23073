#pragma once
/// The knob receivers: each turns a knob's value (0..100) or its change into
/// one effect. Operations not named keep the base's do-nothing behaviour.
///
/// - `NobRotation_Receiver`: turns its node by `axis` × `degreePerNobValue`
///   × the change, in local space.
/// - `NobRotationBetweenValues_Receiver`: world Euler angles from
///   `rotationMin` to `rotationMax` at value / 100 (clamped).
/// - `NobTranslation_Receiver`: world position from `limitMin`'s to
///   `limitMax`'s at value / 100 (clamped); `NobTranslationNonLinear_Receiver`
///   uses `percent` (value in, percent out) / 100 as the factor.
/// - `Nob_TranslationOnRelease`: does not follow the knob; from a release it
///   runs towards `limitMax` (from 100 − value with `isValueReverse`),
///   accelerating by `speed`, and stops at nine tenths of the rail; reaching
///   the end activates `toEnableOnTranslationEnd` and `VFXEnable` and disables
///   it after one last step. It starts disabled, and a press stops it.
/// - `Nob_AnimationController_Receiver`: scrubs the clip `animationName` of
///   `_animation` (its speed set to 0 at start) to value / 100 of its length,
///   at once, playing it again when it stopped at its end, so a knob can
///   scrub it back from there; entering a new section of the `sections` in the middle plays
///   that section's index on every controller of `toPlay`.
/// - `Nob_AnimatorLauncher_Receiver`: plays a band's animation when the value
///   enters its [valueMin, valueMax].
/// - `Nob_PowerOnRelease_Receiver`: a release arms a throw from `forceMin`
///   to `forceMax` at value / 100; every later entry of the pastry into its
///   trigger volume adds it along its forward axis as a velocity change.
/// - `UVSpeed_NobReceiver`: the scroller's speed multiplier follows the value
///   × `coef`, at most `maxSpeed`; a release stops it.
/// - `NobAudio_Receiver`: keeps its sound settings and plays nothing.

#include <string>
#include <vector>

#include "engine/animation/curve.hpp"
#include "engine/animation/legacy_animation.hpp"
#include "engine/scene/transform.hpp"
#include "game/contraptions/receivers.hpp"
#include "game/mechanisms/scrolling_uvs.hpp"
#include "toolkit/playback/animation_trigger.hpp"
#include "toolkit/playback/controller.hpp"
#include "toolkit/playback/sound_emitter.hpp"

namespace Oskavel::TumboKruffel {

class NobRotation_Receiver : public Nob_Receiver {
 public:
  engine::Vector3 axis{0, 0, 0};
  float degreePerNobValue = 0;

  static void Describe(engine::Fields<NobRotation_Receiver>& f);
  void OnNotify(float nobValue, float differenceBetweenLastValue) override;
};

class NobRotationBetweenValues_Receiver : public Nob_Receiver {
 public:
  engine::Vector3 rotationMin{0, 0, 0};
  engine::Vector3 rotationMax{0, 0, 0};

  static void Describe(engine::Fields<NobRotationBetweenValues_Receiver>& f);
  void OnNotify(float nobValue, float differenceBetweenLastValue) override;
};

class NobTranslation_Receiver : public Nob_Receiver {
 public:
  engine::Handle<engine::Transform> limitMin;
  engine::Handle<engine::Transform> limitMax;

  static void Describe(engine::Fields<NobTranslation_Receiver>& f);
  void OnNotify(float nobValue, float differenceBetweenLastValue) override;

 protected:
  /// Places the node on the rail at `t` (clamped); nothing without both ends.
  void Place(float t);
};

class NobTranslationNonLinear_Receiver : public Nob_Receiver {
 public:
  engine::Handle<engine::Transform> limitMin;
  engine::Handle<engine::Transform> limitMax;
  engine::AnimationCurve percent;

  static void Describe(engine::Fields<NobTranslationNonLinear_Receiver>& f);
  void OnNotify(float nobValue, float differenceBetweenLastValue) override;
};

class Nob_TranslationOnRelease : public NobTranslation_Receiver {
 public:
  bool isValueReverse = false;
  float speed = 0;
  float _value = 0;
  engine::Handle<engine::GameObject> toEnableOnTranslationEnd;
  engine::Handle<engine::GameObject> VFXEnable;

  static void Describe(engine::Fields<Nob_TranslationOnRelease>& f);
  void OnNotify(float, float) override {}
  void OnPress(float) override { SetEnabled(false); }
  void OnRelease(float nobValue) override;

  void Awake() override { SetEnabled(false); }
  void Update() override;
};

class Nob_AnimationController_Receiver : public Nob_Receiver {
 public:
  engine::Handle<engine::Animation> _animation;
  std::string animationName;
  int sections = 32;
  int emptySectionsAtStart = 3;
  int emptySectionsAtEnd = 3;
  std::vector<engine::Handle<Tools::Controller>> toPlay;
  int _currentSection = -1;
  /// Kept for level content; not read.
  float _previousNobValue = -1;

  static void Describe(engine::Fields<Nob_AnimationController_Receiver>& f);
  void OnNotify(float nobValue, float differenceBetweenLastValue) override;

  void Start() override;
};

class Nob_AnimatorLauncher_Receiver : public Nob_Receiver {
 public:
  struct AnimationConstraintes {
    float valueMin = 0;
    float valueMax = 0;
    Tools::DataEnum_Animation animation;

    static void Describe(engine::Fields<AnimationConstraintes>& f) {
      f.Add("valueMin", &AnimationConstraintes::valueMin)
          .Add("valueMax", &AnimationConstraintes::valueMax)
          .Add("animation", &AnimationConstraintes::animation);
    }
  };

  std::vector<AnimationConstraintes> _animations;
  float _previousNobValue = -1;

  static void Describe(engine::Fields<Nob_AnimatorLauncher_Receiver>& f);
  void OnNotify(float nobValue, float differenceBetweenLastValue) override;
};

class Nob_PowerOnRelease_Receiver : public Nob_Receiver {
 public:
  float forceMin = 0;
  float forceMax = 0;
  float _forceToApply = 0;
  /// Set on a throw; read by nothing.
  bool detach = false;

  static void Describe(engine::Fields<Nob_PowerOnRelease_Receiver>& f);
  void OnRelease(float nobValue) override;
  void OnTriggerEnter(engine::Collider& other) override;
};

class NobAudio_Receiver : public Nob_Receiver {
 public:
  engine::Handle<Tools::SoundEmitter> _soundEmitter;
  float degreeBetweenTwoSound = 0;
  bool impactPitchOnSpeed = false;

  static void Describe(engine::Fields<NobAudio_Receiver>& f);
};

class UVSpeed_NobReceiver : public Nob_Receiver {
 public:
  engine::Handle<ScrollingUVs> scrollingUVs;
  float maxSpeed = 2;
  float coef = 10;

  static void Describe(engine::Fields<UVSpeed_NobReceiver>& f);
  void OnNotify(float nobValue, float differenceBetweenLastValue) override;
  void OnRelease(float nobValue) override;
};

}  // namespace Oskavel::TumboKruffel
