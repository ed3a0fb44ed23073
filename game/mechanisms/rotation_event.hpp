#pragma once
/// `RotationEvent`: plays sounds as the rigid body on its object spins.
///
/// Each frame the sample is the x, y or z component of the body's angular
/// velocity (`axis` `X`, `Y`, `Z`), its length (`All`), or 0 (any other
/// value). A sample above `minAngularSpeed` is added, as it is (not times the
/// frame time), to `_rotationBuffer`; once the buffer reaches
/// `angleThreshold` every sound of `sounds` plays at this object with pitch
/// `rangePitch.Evaluate(t)`, t = (sample − `minAngularSpeed`) /
/// (`maxAngularSpeed` − `minAngularSpeed`) clamped to [0, 1] (0 when the two
/// speeds are equal), `selectors` fire in order and the buffer starts again
/// from 0. Without a rigid body it does nothing.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/world_hash.hpp"
#include "toolkit/core/min_max_slider.hpp"
#include "toolkit/playback/pooled_audio_manager.hpp"
#include "toolkit/playback/selector.hpp"

namespace Oskavel::TumboKruffel {

class RotationEvent : public engine::MonoBehaviour {
 public:
  /// Bit values.
  enum class Axis : int32_t { None = 0, X = 1, Y = 2, Z = 4, All = 7 };

  /// Sum of samples that triggers the feedback.
  float angleThreshold = 90;
  /// Radians per second: the pitch reaches the top of `rangePitch`.
  float maxAngularSpeed = 15;
  /// Radians per second: samples at or below are ignored; the pitch's bottom.
  float minAngularSpeed = 1;
  Axis axis = Axis::All;
  Tools::Property::MinMaxSlider rangePitch{.limitMin = -3, .limitMax = 3, .min = 0.9f, .max = 1.1f};
  std::vector<Tools::AudioContainer> sounds;
  std::vector<Tools::Selector> selectors;

  /// Run-time state.
  engine::Handle<engine::Rigidbody> _rigidbody;
  float _rotationBuffer = 0;
  /// Kept for the data; the behaviour does not use it.
  engine::Vector3 _lastRotation{0, 0, 0};

  /// The sample of `angularVelocity` by `axis`.
  [[nodiscard]] float Sample(engine::Vector3 angularVelocity) const;

  void Awake() override;
  void Update() override;
  void HashState(engine::StateHasher& hash) const override { hash.Add(_rotationBuffer); }

  static void Describe(engine::Fields<RotationEvent>& f);
};

}  // namespace Oskavel::TumboKruffel

template <>
struct engine::EnumNames<Oskavel::TumboKruffel::RotationEvent::Axis> {
  using A = Oskavel::TumboKruffel::RotationEvent::Axis;
  static constexpr std::pair<A, const char*> values[] = {
      {A::None, "None"}, {A::X, "X"}, {A::Y, "Y"}, {A::Z, "Z"}, {A::All, "All"}};
};
