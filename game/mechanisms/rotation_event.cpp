/*
 * Turns the spin of a rigid body into occasional sounds and selector calls. The body is cached
 * once in Awake; each frame Update reduces its angular velocity to one number and adds it to a
 * running sum that survives slow frames, so separate short spins add up.
 */
#include "game/mechanisms/rotation_event.hpp"

#include "engine/scene/component_type.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(RotationEvent, "Oskavel.TumboKruffel.RotationEvent");

void RotationEvent::Describe(engine::Fields<RotationEvent>& f) {
  f.Add("angleThreshold", &RotationEvent::angleThreshold)
      .Add("maxAngularSpeed", &RotationEvent::maxAngularSpeed)
      .Add("minAngularSpeed", &RotationEvent::minAngularSpeed)
      .Add("axis", &RotationEvent::axis)
      .Add("rangePitch", &RotationEvent::rangePitch)
      .Add("sounds", &RotationEvent::sounds)
      .Add("selectors", &RotationEvent::selectors);
}

float RotationEvent::Sample(engine::Vector3 angularVelocity) const {
  switch (axis) {
    case Axis::X:
      return angularVelocity.x;
    case Axis::Y:
      return angularVelocity.y;
    case Axis::Z:
      return angularVelocity.z;
    case Axis::All:
      return glm::length(angularVelocity);
    default:
      return 0;
  }
}

void RotationEvent::Awake() {
  _rigidbody = GetComponent<engine::Rigidbody>();
  _rotationBuffer = 0;
}

void RotationEvent::Update() {
  engine::Rigidbody* body = _rigidbody.Get();
  if (body == nullptr) return;
  const float sample = Sample(body->angularVelocity());
  // With the defaults, a steady length of 10 reaches the threshold of 90 on the ninth frame.
  if (sample > minAngularSpeed) _rotationBuffer += sample;
  if (_rotationBuffer < angleThreshold) return;
  // With the default speeds, a sample of 8 gives (8 - 1) / (15 - 1) = 0.5. Only the current sample
  // sets the pitch, not the sum.
  const float pitch = rangePitch.Evaluate(engine::InverseLerp(minAngularSpeed, maxAngularSpeed, sample));
  for (Tools::AudioContainer& sound : sounds) sound.Play(&transform(), pitch);
  for (Tools::Selector& s : selectors) s.Fire();
  // Any excess over the threshold is dropped, not carried into the next round.
  _rotationBuffer = 0;
}

}  // namespace Oskavel::TumboKruffel
