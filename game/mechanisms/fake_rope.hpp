#pragma once
/// `FakeRope`: stretches its object towards `target` by scale. When created
/// it keeps its local scale as `_initialScale`, with 0 on every axis whose
/// `scaleOn…` flag is set (that axis is then driven by the distance alone).
/// Each frame: local scale = distance(`target`, own world position) ×
/// `sizePerAxis` (per axis) + `_initialScale`. Without a target it does
/// nothing and logs that once.

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/transform.hpp"

namespace Oskavel::TumboKruffel {

class FakeRope : public engine::MonoBehaviour {
 public:
  /// The far end.
  engine::Handle<engine::Transform> target;
  /// Scale added per unit of distance, per axis.
  engine::Vector3 sizePerAxis{0, 0, 0};
  bool scaleOnX = false;
  bool scaleOnY = false;
  bool scaleOnZ = false;

  /// Run-time state.
  engine::Vector3 _initialScale{0, 0, 0};

  void Awake() override;
  void Update() override;

  static void Describe(engine::Fields<FakeRope>& f);
};

}  // namespace Oskavel::TumboKruffel
