#pragma once
/// `StickyCollider` (on a solid, moving object): a body tagged "base" that
/// starts or keeps touching it becomes `_target` and, while not sticky, its
/// offset from this object is recorded; any body that stops touching clears
/// `_target`. Each frame, while `isSticky`, the target is placed at this
/// object's position plus the offset recorded last, so it rides along.

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/transform.hpp"

namespace Oskavel::TumboKruffel {

class StickyCollider : public engine::MonoBehaviour {
 public:
  bool isSticky = false;
  /// Run-time state.
  engine::Handle<engine::Transform> _target;
  engine::Vector3 _lastOffset{0, 0, 0};

  void Sticky() { isSticky = true; }
  void UnSticky();
  /// Records the target's offset, only while not sticky.
  void UpadteOffset();

  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override { Touch(collision); }
  void OnCollisionStay(const engine::Collision& collision) override { Touch(collision); }
  void OnCollisionExit(const engine::Collision&) override { _target.Reset(); }

  static void Describe(engine::Fields<StickyCollider>& f);

 private:
  void Touch(const engine::Collision& collision);
};

}  // namespace Oskavel::TumboKruffel
