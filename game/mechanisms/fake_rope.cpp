/*
 * Scales an object each frame by its distance to a target. Awake stores the base scale that Update
 * adds to the distance term, so each result is computed afresh and nothing accumulates.
 */
#include "game/mechanisms/fake_rope.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/references.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(FakeRope, "Oskavel.TumboKruffel.FakeRope");

void FakeRope::Describe(engine::Fields<FakeRope>& f) {
  f.Add("target", &FakeRope::target)
      .Add("sizePerAxis", &FakeRope::sizePerAxis)
      .Add("scaleOnX", &FakeRope::scaleOnX)
      .Add("scaleOnY", &FakeRope::scaleOnY)
      .Add("scaleOnZ", &FakeRope::scaleOnZ);
}

void FakeRope::Awake() {
  _initialScale = transform().localScale();
  if (scaleOnX) _initialScale.x = 0;
  if (scaleOnY) _initialScale.y = 0;
  if (scaleOnZ) _initialScale.z = 0;
}

void FakeRope::Update() {
  const engine::Transform* end = engine::Require(*this, target, "target");
  if (end == nullptr) return;
  const float distance = engine::Distance(end->position(), transform().position());
  // With distance 4, sizePerAxis.x 0.5 and a stored x of 0, the x scale is 2.
  transform().SetLocalScale(distance * sizePerAxis + _initialScale);
}

}  // namespace Oskavel::TumboKruffel
