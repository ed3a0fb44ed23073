/*
 * Applies knob notifications to nodes, clips, bodies and scrollers. Handlers that use the value
 * work from its 0..100 range, so a factor is the value divided by 100 and the result depends only
 * on where the knob stands. The rotation by change and the section logic also need the change,
 * whose sign tells the direction. Release handlers store a start value or a force that a later
 * Update or trigger entry uses. Targets held through handles are looked up again at each call and
 * passed over when null.
 */
#include "game/contraptions/nob_receivers.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/physics_components.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(NobRotation_Receiver, "Oskavel.TumboKruffel.NobRotation_Receiver");
TUMBO_COMPONENT(NobRotationBetweenValues_Receiver, "Oskavel.TumboKruffel.NobRotationBetweenValues_Receiver");
TUMBO_COMPONENT(NobTranslation_Receiver, "Oskavel.TumboKruffel.NobTranslation_Receiver");
TUMBO_COMPONENT(NobTranslationNonLinear_Receiver, "Oskavel.TumboKruffel.NobTranslationNonLinear_Receiver");
TUMBO_COMPONENT(Nob_TranslationOnRelease, "Oskavel.TumboKruffel.Nob_TranslationOnRelease");
TUMBO_COMPONENT(Nob_AnimationController_Receiver, "Oskavel.TumboKruffel.Nob_AnimationController_Receiver");
TUMBO_COMPONENT(Nob_AnimatorLauncher_Receiver, "Oskavel.TumboKruffel.Nob_AnimatorLauncher_Receiver");
TUMBO_COMPONENT(Nob_PowerOnRelease_Receiver, "Oskavel.TumboKruffel.Nob_PowerOnRelease_Receiver");
TUMBO_COMPONENT(NobAudio_Receiver, "Oskavel.TumboKruffel.NobAudio_Receiver");
TUMBO_COMPONENT(UVSpeed_NobReceiver, "Oskavel.TumboKruffel.UVSpeed_NobReceiver");

namespace {

/// `transform` at `t` (clamped) on the rail from `a` to `b`; nothing without both.
void PlaceOnRail(engine::Transform& transform, const engine::Handle<engine::Transform>& a,
                 const engine::Handle<engine::Transform>& b, float t) {
  const engine::Transform* from = a.Get();
  const engine::Transform* to = b.Get();
  // Both ends are needed for a position, so a rail with one end unset leaves the node where it
  // stands.
  if (from == nullptr || to == nullptr) return;
  transform.SetPosition(engine::Lerp(from->position(), to->position(), t));
}

}  // namespace

void NobRotation_Receiver::Describe(engine::Fields<NobRotation_Receiver>& f) {
  f.Add("axis", &NobRotation_Receiver::axis)
      .Add("degreePerNobValue", &NobRotation_Receiver::degreePerNobValue);
}

void NobRotation_Receiver::OnNotify(float, float differenceBetweenLastValue) {
  // Adds to the present rotation, so the result depends on the whole history of turns. With
  // degreePerNobValue 3.6 a change of 0.5 turns 1.8 degrees around a unit axis. The emitter passes
  // on the change even at 0 or 100, so the node keeps turning there; a change of 0 turns nothing.
  transform().Rotate(axis * degreePerNobValue * differenceBetweenLastValue);
}

void NobRotationBetweenValues_Receiver::Describe(engine::Fields<NobRotationBetweenValues_Receiver>& f) {
  f.Add("rotationMin", &NobRotationBetweenValues_Receiver::rotationMin)
      .Add("rotationMax", &NobRotationBetweenValues_Receiver::rotationMax);
}

void NobRotationBetweenValues_Receiver::OnNotify(float nobValue, float) {
  // The angles are interpolated as plain numbers and do not take the shorter way round: from 350
  // to 10 degrees, value 50 gives 180.
  transform().SetEulerAngles(engine::Lerp(rotationMin, rotationMax, nobValue / 100));
}

void NobTranslation_Receiver::Describe(engine::Fields<NobTranslation_Receiver>& f) {
  f.Add("limitMin", &NobTranslation_Receiver::limitMin).Add("limitMax", &NobTranslation_Receiver::limitMax);
}

void NobTranslation_Receiver::OnNotify(float nobValue, float) { Place(nobValue / 100); }

void NobTranslation_Receiver::Place(float t) { PlaceOnRail(transform(), limitMin, limitMax, t); }

void NobTranslationNonLinear_Receiver::Describe(engine::Fields<NobTranslationNonLinear_Receiver>& f) {
  f.Add("limitMin", &NobTranslationNonLinear_Receiver::limitMin)
      .Add("limitMax", &NobTranslationNonLinear_Receiver::limitMax)
      .Add("percent", &NobTranslationNonLinear_Receiver::percent);
}

void NobTranslationNonLinear_Receiver::OnNotify(float nobValue, float) {
  // The curve is read at the knob value itself, not at a fraction. An output of 25 puts the node a
  // quarter of the way along, and outputs outside 0..100 end at the nearer limit.
  PlaceOnRail(transform(), limitMin, limitMax, percent.Evaluate(nobValue) / 100);
}

void Nob_TranslationOnRelease::Describe(engine::Fields<Nob_TranslationOnRelease>& f) {
  f.Inherit<NobTranslation_Receiver>();
  f.Add("isValueReverse", &Nob_TranslationOnRelease::isValueReverse)
      .Add("speed", &Nob_TranslationOnRelease::speed)
      .Add("_value", &Nob_TranslationOnRelease::_value)
      .Add("toEnableOnTranslationEnd", &Nob_TranslationOnRelease::toEnableOnTranslationEnd)
      .Add("VFXEnable", &Nob_TranslationOnRelease::VFXEnable);
}

void Nob_TranslationOnRelease::OnRelease(float nobValue) {
  // Each release overwrites the progress of an earlier run. A release at 30 starts at 30, or at 70
  // with isValueReverse; enabling the component then lets Update carry it on.
  _value = isValueReverse ? 100 - nobValue : nobValue;
  SetEnabled(true);
}

void Nob_TranslationOnRelease::Update() {
  // Tested before the step, so the end is acted on in the update after the value reaches 100, or
  // in the first one when the release starts there. Disabling the component keeps the activation
  // from repeating every frame.
  if (_value >= 100) {
    if (engine::GameObject* o = toEnableOnTranslationEnd.Get()) o->SetActive(true);
    if (engine::GameObject* o = VFXEnable.Get()) o->SetActive(true);
    SetEnabled(false);
  }
  // The step grows with the value, and speed is its lower bound so that a run from 0 can start.
  // With speed 2 and a frame of 0.02 s, value 0 gains 0.08 and value 40 gains 1.6. Speed 0 gives
  // no step at all.
  _value += std::max(speed, _value) * engine::Time::deltaTime() * speed;
  // From value 90 on the node stands still while the value still climbs to 100, which delays the
  // activation until after the visible movement.
  Place(std::min(_value / 100, 0.9f));
}

void Nob_AnimationController_Receiver::Describe(engine::Fields<Nob_AnimationController_Receiver>& f) {
  f.Add("_animation", &Nob_AnimationController_Receiver::_animation)
      .Add("animationName", &Nob_AnimationController_Receiver::animationName)
      .Add("sections", &Nob_AnimationController_Receiver::sections)
      .Add("emptySectionsAtStart", &Nob_AnimationController_Receiver::emptySectionsAtStart)
      .Add("emptySectionsAtEnd", &Nob_AnimationController_Receiver::emptySectionsAtEnd)
      .Add("toPlay", &Nob_AnimationController_Receiver::toPlay)
      .Add("_currentSection", &Nob_AnimationController_Receiver::_currentSection)
      .Add("_previousNobValue", &Nob_AnimationController_Receiver::_previousNobValue);
}

void Nob_AnimationController_Receiver::Start() {
  engine::Animation* player = _animation.Get();
  if (player == nullptr) return;
  // Speed 0 keeps the clip from advancing by itself, so its time is set by OnNotify alone. The
  // state is null when the player has no clip of that name.
  if (engine::AnimationState* state = player->GetState(animationName)) state->speed = 0;
  player->Play(animationName);
}

void Nob_AnimationController_Receiver::OnNotify(float nobValue, float differenceBetweenLastValue) {
  if (engine::Animation* player = _animation.Get()) {
    if (engine::AnimationState* state = player->GetState(animationName)) {
      // A clip that does not loop stops at its end; playing it again lets
      // the knob scrub it back from there.
      if (!state->playing) player->Play(animationName);
      // A clip of 2 s at value 25 is set to 0.5 s; Sample then applies that pose within this call.
      state->time = state->length * nobValue / 100;
      player->Sample();
    }
  }
  int n = _currentSection;
  // Position counted in sections, the empty ones included. The defaults give 3 + 32 + 3 = 38, so
  // value 50 is at 19.
  const float at = static_cast<float>(sections + emptySectionsAtStart + emptySectionsAtEnd) * nobValue / 100;
  // Rounding follows the direction so that a boundary counts when it is reached from either side:
  // turning up, n becomes 19 as the position climbs to 19; turning down, it becomes 19 as the
  // position falls to 19. A change of 0 keeps n, so the notification at start plays no section.
  if (differenceBetweenLastValue > std::numeric_limits<float>::denorm_min()) {
    n = static_cast<int>(std::floor(at));
  } else if (differenceBetweenLastValue < 0) {
    n = static_cast<int>(std::ceil(at));
  }
  // With the defaults only n from 3 to 34 plays, as index 0 to 31. Empty sections are silent but
  // still stored below, so coming back from one into the middle plays again.
  if (n != _currentSection && n >= emptySectionsAtStart && n < emptySectionsAtStart + sections) {
    for (size_t i = 0; i < toPlay.size(); ++i) {
      Tools::Controller* c = toPlay[i].Get();
      if (c == nullptr) continue;
      // Sections beyond a controller's last resource repeat that last one: with 8 resources, index
      // 20 plays 7. The inner max keeps the upper bound at 0 for a controller without resources,
      // since std::clamp needs ordered bounds.
      c->Play(std::clamp(n - emptySectionsAtStart, 0, std::max(c->NumResources() - 1, 0)));
    }
  }
  _currentSection = n;
}

void Nob_AnimatorLauncher_Receiver::Describe(engine::Fields<Nob_AnimatorLauncher_Receiver>& f) {
  f.Add("_animations", &Nob_AnimatorLauncher_Receiver::_animations)
      .Add("_previousNobValue", &Nob_AnimatorLauncher_Receiver::_previousNobValue);
}

// Compares this value with the previous one, both band ends included. For a band of 40..60, going
// from 35 to 45 plays and 45 to 55 does not; a jump from 39 to 61 does not either, as only the two
// values are tested. The initial previous value of -1 lets a band from 0 up play at the first
// notification.
void Nob_AnimatorLauncher_Receiver::OnNotify(float nobValue, float) {
  for (size_t i = 0; i < _animations.size(); ++i) {
    AnimationConstraintes& band = _animations[i];
    const auto inside = [&band](float v) { return band.valueMin <= v && v <= band.valueMax; };
    if (inside(nobValue) && !inside(_previousNobValue)) band.animation.Play();
  }
  // Stored after the loop, so that all bands are tested against the same previous value.
  _previousNobValue = nobValue;
}

void Nob_PowerOnRelease_Receiver::Describe(engine::Fields<Nob_PowerOnRelease_Receiver>& f) {
  f.Add("forceMin", &Nob_PowerOnRelease_Receiver::forceMin)
      .Add("forceMax", &Nob_PowerOnRelease_Receiver::forceMax)
      .Add("_forceToApply", &Nob_PowerOnRelease_Receiver::_forceToApply)
      .Add("detach", &Nob_PowerOnRelease_Receiver::detach);
}

void Nob_PowerOnRelease_Receiver::OnRelease(float nobValue) {
  // With forces 2 to 10, a release at 25 arms 4. The force is kept after a throw, until the next
  // release replaces it.
  _forceToApply = engine::Lerp(forceMin, forceMax, nobValue / 100);
}

void Nob_PowerOnRelease_Receiver::OnTriggerEnter(engine::Collider& other) {
  // Other colliders leave the armed force and detach untouched.
  if (!other.CompareTag("base")) return;
  engine::Rigidbody* body = other.gameObject().GetComponent<engine::Rigidbody>();
  if (body == nullptr) return;
  // The direction is this node's forward axis, not the body's. As a velocity change, the force is
  // added as speed whatever the body's mass.
  body->AddForce(transform().forward() * _forceToApply, engine::ForceMode::VelocityChange);
  detach = true;
}

void NobAudio_Receiver::Describe(engine::Fields<NobAudio_Receiver>& f) {
  f.Add("_soundEmitter", &NobAudio_Receiver::_soundEmitter)
      .Add("degreeBetweenTwoSound", &NobAudio_Receiver::degreeBetweenTwoSound)
      .Add("impactPitchOnSpeed", &NobAudio_Receiver::impactPitchOnSpeed);
}

void UVSpeed_NobReceiver::Describe(engine::Fields<UVSpeed_NobReceiver>& f) {
  f.Add("scrollingUVs", &UVSpeed_NobReceiver::scrollingUVs)
      .Add("maxSpeed", &UVSpeed_NobReceiver::maxSpeed)
      .Add("coef", &UVSpeed_NobReceiver::coef);
}

void UVSpeed_NobReceiver::OnNotify(float nobValue, float) {
  if (ScrollingUVs* uv = scrollingUVs.Get()) {
    // The size is capped first and the sign put back after. With coef 10 and maxSpeed 2, value 0.1
    // gives 1 and every value from 0.2 up gives 2.
    uv->speedCoef =
        std::min(std::abs(nobValue) * coef, maxSpeed) * static_cast<float>(engine::Sign(nobValue));
  }
}

void UVSpeed_NobReceiver::OnRelease(float) {
  // The value itself is not reset, so the next notification starts the scrolling again at the
  // speed for that value.
  if (ScrollingUVs* uv = scrollingUVs.Get()) uv->speedCoef = 0;
}

}  // namespace Oskavel::TumboKruffel
